// The states of a button as the painters draw it and as a skin element
// answers its text colour for it, and the painters' arrow directions and
// popup border styles. Without <windows.h>: the portable skin model and
// the editors' portable layout name them too.
#pragma once

enum TvxArrowDirection { adUp, adDown, adLeft, adRight };
enum TvxEditPopupBorderStyle { epbsDefault, epbsSingle, epbsFrame3D, epbsFlat };

enum TvxButtonState { vxbsDefault, vxbsNormal, vxbsHot, vxbsPressed, vxbsDisabled };
