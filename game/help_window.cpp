// The help window and the text it shows.
#include "help_window.h"

#include "screen_fit.h"
#include "text_to_qt.h"
#include "texts.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <string_view>
#include <utility>

using game::toQString;

QString helpMarkdown()
{
    QFile file(QStringLiteral(":/help/help.md"));
    // The text is built into the program: it cannot be missing.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the help text is not built into the program");
    QString text = QString::fromUtf8(file.readAll());
    // The captions and lines it quotes, as the game shows them.
    const std::pair<QLatin1String, std::string_view> quoted[]{
        {QLatin1String("{{ButtonStart}}"), game::text::ButtonStart},
        {QLatin1String("{{ButtonOk}}"), game::text::ButtonOk},
        {QLatin1String("{{ButtonNewGame}}"), game::text::ButtonNewGame},
        {QLatin1String("{{LogVoteNotPassed}}"), game::text::LogVoteNotPassed},
        {QLatin1String("{{PromptMorning}}"), game::text::PromptMorning},
        {QLatin1String("{{PromptIncorrect}}"), game::text::PromptIncorrect},
        {QLatin1String("{{PromptPressOk}}"), game::text::PromptPressOkChoice},
    };
    for (const auto &[mark, shown] : quoted)
        text.replace(mark, toQString(shown));
    return text;
}

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent), text_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(toQString(game::text::HelpTitle));
    setModal(true);
    text_->setObjectName(QStringLiteral("HelpText"));
    text_->setAccessibleName(toQString(game::text::HelpText));
    text_->setOpenLinks(false);
    // A caret that the arrows move by line, as in a document: a reader reads the line it reaches.
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Filled before the browser shows it: filled there, each of its hundreds of blocks would be an
    // event of its own to a screen reader, which drops the lot and the help's title with it.
    auto *document = new QTextDocument(text_);
    document->setDefaultFont(text_->font());
    document->setMarkdown(helpMarkdown());
    text_->setDocument(document);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    // Room for the key table's widest line, in the font the text is shown in.
    const QFontMetrics metrics(text_->font());
    resize(metrics.averageCharWidth() * 100, metrics.lineSpacing() * 34);
    // Qt centres the dialog over its window as it shows; on a small screen that may reach past the
    // edges, and the text scrolls in whatever room is left.
    new ScreenFit(this, ScreenFit::Placement::AsPlaced);
    rewind();
}

void HelpWindow::rewind()
{
    text_->moveCursor(QTextCursor::Start);
    text_->setFocus(Qt::OtherFocusReason);
}
