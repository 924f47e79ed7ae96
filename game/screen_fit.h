// Keeps a top-level window on its screen: inside the screen's available area, at most its size.
#pragma once

#include <QMargins>
#include <QObject>

#include <cstdint>

class QWidget;

// Watches a window, which it is a child of. At each showing the program makes (not a window
// restored from an icon) it makes the window's frame at most the size of the screen's available
// area and places it inside that area, its title bar on the screen; with Centred also in the
// middle of it. A window manager adds its frame only once it
// shows the window, and so at the first exposure after a showing the fit is made again if the
// frame has changed. On Wayland it only sizes the window: there the compositor places it.
class ScreenFit : public QObject {
    Q_OBJECT

public:
    enum class Placement : std::uint8_t {
        Centred, // in the middle of the available area
        AsPlaced // where Qt or the program put it, moved only as far as it must to be inside
    };

    ScreenFit(QWidget *window, Placement placement);

    // Fits the window now, for one that changes its own size as it shows (after its own
    // showEvent): the same fit as at a showing, placed as the placement says.
    void fit();

    // What the window manager's frame adds around a window on each side; none before it frames it.
    static QMargins frameMargins(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitTo(bool place);

    QWidget *window_;
    Placement placement_;
    // The frame the last fit was made for.
    QMargins fitted_;
    // Whether the first exposure since the last showing is still to come.
    bool awaitingExposure_ = false;
};
