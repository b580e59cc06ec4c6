/*
 * Builds the skin painter for the user skin and the list of skin modules in the order they start.
 * The user skin's painter info runs the base refresh and then refreshes every look-and-feel under
 * the root. One painter object does all the user-skin work: CreatePainterData wraps a skin in that
 * painter info, and the module's start and stop register and unregister the skin on that same
 * object. The module list puts the core first, then the default painters and the look-and-feel
 * painter, then each shipped skin.
 */
#include "skins/vdSkinsDefaultPainters.h"

#include "foundation/vxLookAndFeels.h"
#include "skins/vdSkinBlack.h"
#include "skins/vdSkinBlue.h"
#include "skins/vdSkinCaramel.h"
#include "skins/vdSkinCoffee.h"
#include "skins/vdSkinDarkRoom.h"
#include "skins/vdSkinDarkSide.h"
#include "skins/vdSkinFoggy.h"
#include "skins/vdSkinGlassOceans.h"
#include "skins/vdSkiniMaginary.h"
#include "skins/vdSkinLilian.h"
#include "skins/vdSkinLiquidSky.h"
#include "skins/vdSkinLondonLiquidSky.h"
#include "skins/vdSkinMcSkin.h"
#include "skins/vdSkinMoneyTwins.h"
#include "skins/vdSkinOffice2007Black.h"
#include "skins/vdSkinOffice2007Blue.h"
#include "skins/vdSkinOffice2007Green.h"
#include "skins/vdSkinOffice2007Pink.h"
#include "skins/vdSkinOffice2007Silver.h"
#include "skins/vdSkinOffice2010Black.h"
#include "skins/vdSkinOffice2010Blue.h"
#include "skins/vdSkinOffice2010Silver.h"
#include "skins/vdSkinPumpkin.h"
#include "skins/vdSkinSeven.h"
#include "skins/vdSkinSharp.h"
#include "skins/vdSkinSilver.h"
#include "skins/vdSkinSpringTime.h"
#include "skins/vdSkinStardust.h"
#include "skins/vdSkinSummer2008.h"
#include "skins/vdSkinValentine.h"
#include "skins/vdSkinXmas2008Blue.h"

// The base refresh runs first, so the look-and-feels repaint against the updated painter data;
// with no root look-and-feel only the base refresh happens.
void TvdSkinUserLookAndFeelPainterInfo::Refresh() {
  TvdSkinLookAndFeelPainterInfo::Refresh();
  if (TvxLookAndFeel* root = vxGetLookAndFeelRoot()) root->RefreshAll();
}

// A function-local static, built on the first call; the private constructor leaves this as the
// only place an instance is made, so every caller gets the same painter.
const TvdSkinsUserSkinPainter& TvdSkinsUserSkinPainter::Painter() {
  static const TvdSkinsUserSkinPainter painter;
  return painter;
}

// Takes ownership of the skin and moves it into the new info, whose type answers IsUserSkin with
// true.
std::unique_ptr<TvdSkinLookAndFeelPainterInfo> TvdSkinsUserSkinPainter::CreatePainterData(
    std::unique_ptr<TvdSkin> skin) const {
  return std::make_unique<TvdSkinUserLookAndFeelPainterInfo>(std::move(skin));
}

namespace {

// Start and stop both go through Painter(), so the skin is unregistered from the same object it
// was registered on.
void UserSkinStart() { TvdSkinsUserSkinPainter::Painter().RegisterSkin(); }
void UserSkinStop() { TvdSkinsUserSkinPainter::Painter().UnregisterSkin(); }

}  // namespace

// Finalize hands over the same stop function that Initialize was given.
void vdSkinsDefaultPaintersInitialize() { vdSkinModuleInitialize(UserSkinStart, UserSkinStop); }
void vdSkinsDefaultPaintersFinalize() { vdSkinModuleFinalize(UserSkinStop); }

// Built once on first use. After the core, the default painters and the look-and-feel painter, the
// 31 shipped skins follow in reverse alphabetical order of their names, from vdSkinXmas2008Blue
// down to vdSkinBlack.
const std::vector<TvxModule>& vdSkinModules() {
  static const std::vector<TvxModule> modules = {
      {"vdSkinsCore", vdSkinsCoreInitialize, vdSkinsCoreFinalize},
      {"vdSkinsDefaultPainters", vdSkinsDefaultPaintersInitialize, vdSkinsDefaultPaintersFinalize},
      {"vdSkinsLookAndFeelPainter", vdSkinsLookAndFeelPainterInitialize, vdSkinsLookAndFeelPainterFinalize},
      {"vdSkinXmas2008Blue", vdSkinXmas2008BlueInitialize, vdSkinXmas2008BlueFinalize},
      {"vdSkinValentine", vdSkinValentineInitialize, vdSkinValentineFinalize},
      {"vdSkinSummer2008", vdSkinSummer2008Initialize, vdSkinSummer2008Finalize},
      {"vdSkinStardust", vdSkinStardustInitialize, vdSkinStardustFinalize},
      {"vdSkinSpringTime", vdSkinSpringTimeInitialize, vdSkinSpringTimeFinalize},
      {"vdSkinSilver", vdSkinSilverInitialize, vdSkinSilverFinalize},
      {"vdSkinSharp", vdSkinSharpInitialize, vdSkinSharpFinalize},
      {"vdSkinSeven", vdSkinSevenInitialize, vdSkinSevenFinalize},
      {"vdSkinPumpkin", vdSkinPumpkinInitialize, vdSkinPumpkinFinalize},
      {"vdSkinOffice2010Silver", vdSkinOffice2010SilverInitialize, vdSkinOffice2010SilverFinalize},
      {"vdSkinOffice2010Blue", vdSkinOffice2010BlueInitialize, vdSkinOffice2010BlueFinalize},
      {"vdSkinOffice2010Black", vdSkinOffice2010BlackInitialize, vdSkinOffice2010BlackFinalize},
      {"vdSkinOffice2007Silver", vdSkinOffice2007SilverInitialize, vdSkinOffice2007SilverFinalize},
      {"vdSkinOffice2007Pink", vdSkinOffice2007PinkInitialize, vdSkinOffice2007PinkFinalize},
      {"vdSkinOffice2007Green", vdSkinOffice2007GreenInitialize, vdSkinOffice2007GreenFinalize},
      {"vdSkinOffice2007Blue", vdSkinOffice2007BlueInitialize, vdSkinOffice2007BlueFinalize},
      {"vdSkinOffice2007Black", vdSkinOffice2007BlackInitialize, vdSkinOffice2007BlackFinalize},
      {"vdSkinMoneyTwins", vdSkinMoneyTwinsInitialize, vdSkinMoneyTwinsFinalize},
      {"vdSkinMcSkin", vdSkinMcSkinInitialize, vdSkinMcSkinFinalize},
      {"vdSkinLondonLiquidSky", vdSkinLondonLiquidSkyInitialize, vdSkinLondonLiquidSkyFinalize},
      {"vdSkinLiquidSky", vdSkinLiquidSkyInitialize, vdSkinLiquidSkyFinalize},
      {"vdSkinLilian", vdSkinLilianInitialize, vdSkinLilianFinalize},
      {"vdSkiniMaginary", vdSkiniMaginaryInitialize, vdSkiniMaginaryFinalize},
      {"vdSkinGlassOceans", vdSkinGlassOceansInitialize, vdSkinGlassOceansFinalize},
      {"vdSkinFoggy", vdSkinFoggyInitialize, vdSkinFoggyFinalize},
      {"vdSkinDarkSide", vdSkinDarkSideInitialize, vdSkinDarkSideFinalize},
      {"vdSkinDarkRoom", vdSkinDarkRoomInitialize, vdSkinDarkRoomFinalize},
      {"vdSkinCoffee", vdSkinCoffeeInitialize, vdSkinCoffeeFinalize},
      {"vdSkinCaramel", vdSkinCaramelInitialize, vdSkinCaramelFinalize},
      {"vdSkinBlue", vdSkinBlueInitialize, vdSkinBlueFinalize},
      {"vdSkinBlack", vdSkinBlackInitialize, vdSkinBlackFinalize},
  };
  // A reference to the one static list, so its address stays the same for the life of the program.
  return modules;
}
