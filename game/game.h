// The module game: what the rest of the program includes.
#pragma once

#include "form_game.h"
#include "pictures.h"
#include "random.h"
#include "table.h"
#include "texts.h"
#include "view.h"
