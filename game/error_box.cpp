// The error box: a message box that shows its text as it is, whole, on the screen.
#include "error_box.h"

#include "screen_fit.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextOption>
#include <QtMath>

#include <algorithm>

namespace {

class ErrorBox : public QMessageBox {
public:
    ErrorBox(QWidget *owner, const QString &title, const QString &message)
        : QMessageBox(QMessageBox::Critical, title, QString(), QMessageBox::Ok, owner)
    {
        // A path may hold anything a file name can; a message box would guess markup from it.
        setTextFormat(Qt::PlainText);
        setText(message);
        // The message names a file's path, which a player may want to copy.
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        measure_.setPlainText(message);
        measure_.setDocumentMargin(0);
        QTextOption option = measure_.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        measure_.setDefaultTextOption(option);
        // The text scrolls where the screen is too small for it, and the button stays in view.
        label_ = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        auto *grid = qobject_cast<QGridLayout *>(layout());
        const int index = label_ != nullptr && grid != nullptr ? grid->indexOf(label_) : -1;
        if (index >= 0) {
            int row = 0;
            int column = 0;
            int rows = 0;
            int columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            scroller_ = new QScrollArea(this);
            scroller_->setFrameShape(QFrame::NoFrame);
            scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroller_->setWidgetResizable(true);
            grid->removeWidget(label_);
            scroller_->setWidget(label_);
            grid->addWidget(scroller_, row, column, rows, columns);
            label_->installEventFilter(this);
        }
        fit_ = new ScreenFit(this, ScreenFit::Placement::AsPlaced);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // Its own size first, and the alert a screen reader hears.
        QMessageBox::showEvent(event);
        refit();
    }

    bool event(QEvent *event) override
    {
        // A message box gives itself its own fixed size again at each layout request.
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible() && size() != fitted_)
            refit();
        return done;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == label_ && scroller_ != nullptr) {
            if (event->type() == QEvent::Paint)
                breakAnywhere();
            else if (event->type() == QEvent::Resize)
                label_->setMinimumHeight(textHeight(label_->contentsRect().width()));
        }
        return QMessageBox::eventFilter(watched, event);
    }

private:
    bool holdsTheLabel() const { return scroller_ != nullptr && label_->parentWidget() == scroller_->viewport(); }

    void refit()
    {
        if (holdsTheLabel())
            fitText();
        fit_->fit();
        fitted_ = size();
    }

    // The label lays its text out with its own options, in which a word longer than a line runs
    // past the edge; just before it draws, the line breaks where it must instead, as a message box
    // itself asks of its text where it can. Neither the text a reader gets nor what a selection
    // copies changes.
    void breakAnywhere()
    {
        auto *document = label_->findChild<QTextDocument *>();
        if (document == nullptr
            || document->defaultTextOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere)
            return;
        (void)label_->heightForWidth(label_->width()); // the label's own layout, done now
        QTextOption option = document->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
    }

    // How tall the text is, broken wherever it must, in lines as wide as width.
    int textHeight(int width)
    {
        measure_.setDefaultFont(label_->font());
        measure_.setTextWidth(std::max(1, width));
        return qCeil(measure_.size().height());
    }

    // Sizes the box for its text within the screen.
    void fitText()
    {
        // What the box takes around the text area, at the size the box gave itself.
        const QSize around = size() - scroller_->size() + label_->size() - label_->contentsRect().size();
        label_->setWordWrap(true);
        // The label is as wide as the text area, whatever its longest word.
        QSizePolicy policy = label_->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        label_->setSizePolicy(policy);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QScreen *desktop = screen();
        if (desktop == nullptr)
            return;
        const QRect area = desktop->availableGeometry();
        const QSize room = area.size().shrunkBy(ScreenFit::frameMargins(this)).expandedTo(minimumSizeHint());
        // A message box's own widths: up to half the screen and 500 pixels, and as wide as the
        // screen allows for a text that would be taller than the screen at that.
        const int narrow = std::clamp(std::min(area.width() / 2, 500), minimumSizeHint().width(), room.width());
        const int wide = std::max(
            narrow, std::min(room.width(), area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000)));
        const auto heightAt
            = [this, around](int width) { return around.height() + textHeight(width - around.width()); };
        measure_.setTextWidth(-1);
        const int oneLine = around.width() + qCeil(measure_.idealWidth());
        int width = std::min(narrow, std::max(minimumSizeHint().width(), oneLine));
        if (heightAt(width) > room.height())
            width = wide;
        resize(width, std::min(heightAt(width), room.height()));
    }

    QLabel *label_ = nullptr;
    QScrollArea *scroller_ = nullptr;
    ScreenFit *fit_ = nullptr;
    // The text alone, laid out as the label shows it, to tell how tall it is at a width.
    QTextDocument measure_;
    // The size the box was last given here.
    QSize fitted_;
};

} // namespace

void showErrorBox(QWidget *owner, const QString &title, const QString &message)
{
    ErrorBox box(owner, title, message);
    box.exec();
}
