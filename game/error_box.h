// The box that tells the player of a fault the game cannot go past, such as a missing picture.
#pragma once

#include <QString>

class QWidget;

// Shows the desktop's modal error box over owner, with one OK button, and returns once it is
// closed. The message is shown as plain text, never as markup, so that a folder's name reads
// character for character; it can be selected with the mouse and copied whole. The box is kept
// on the screen with its button, and a long path breaks wherever it must, so that all of it can
// be read; a message taller than the screen scrolls.
void showErrorBox(QWidget *owner, const QString &title, const QString &message);
