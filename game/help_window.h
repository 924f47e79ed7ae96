// The help window: what the game is, its roles, who wins, and the keys.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// The help's text as the program shows it: the Markdown of help.md, with the main button's captions
// taken from the program's own texts.
QString helpMarkdown();

// A dialog of the desktop's kind around the help's text, modal to its window, so that the game
// takes no key and no click while it is open. It is kept inside the screen, at most its size, its
// title bar and its Close button on it. The text is a document with a caret, which the
// keyboard moves by line and a screen reader follows.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent);

    QTextBrowser *text() const { return text_; }
    // Back at the text's start with the focus on it, as it first opens.
    void rewind();

private:
    QTextBrowser *text_;
};
