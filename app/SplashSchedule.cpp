/*
 * Holds the splash status lines and a waiter that scales each pause by a test percentage.
 */
#include "app/SplashSchedule.h"

#include <utility>

TSplashSchedule::TSplashSchedule(uint32_t percent, TSleep sleep) : percent_(percent), sleep_(std::move(sleep)) {}

void TSplashSchedule::Wait(uint32_t ms) {
  // For example, 1500 ms at 10 percent sleeps 150 ms. A 1 ms wait at 50 percent gives 0.5, so no
  // sleep happens at all.
  const double share = double(ms) * percent_ / 100;
  if (share >= 1) sleep_(uint32_t(share));
}

// Progress climbs 10 to 50 across 8000 ms of full waits.
const TSplashLine kSplashLines[5] = {
    {"<IMG src=\"system\"><FONT size=\"16\" color=\"#A45302\">Vérification de système...</FONT><br>", 1500, 10},
    {"<IMG src=\"package\"><FONT size=\"16\" color=\"#A45302\">Vérification de package...</FONT><br>", 2000, 20},
    {"<IMG src=\"register\"><FONT size=\"16\" color=\"#A45302\">Vérification de registre...</FONT><br>", 1000, 30},
    {"<IMG src=\"folders\"><FONT size=\"16\" color=\"#A45302\">Préparation de répertoires...</FONT><br>", 1500, 40},
    {"<IMG src=\"files\"><FONT size=\"16\" color=\"#A45302\">Préparation de fichiers...</FONT><br>", 2000, 50},
};
const char kSplashStartingHtml[] = "<FONT size=\"16\" color=\"#A45302\">Démarrage de l'assistant...</FONT>";
