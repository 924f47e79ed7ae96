// The module game: what the rest of the program includes, the window's controls among it.
#pragma once

#include "form_game.h"
#include "game_log.h"
#include "help_window.h"
#include "live_region.h"
#include "pictures.h"
#include "random.h"
#include "table.h"
#include "texts.h"
#include "view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
