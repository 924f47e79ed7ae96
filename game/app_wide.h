// One instance of a cache for the whole program, owned by the application object.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <cassert>

// Every window draws the same captions, faces and lines, so the pictures of them are kept once
// for the program rather than once a window: a new window draws nothing an earlier one has drawn.
// The instance is made at first use and destroyed with the application object, so that the
// pixmaps it holds never outlive the toolkit that made them. GUI thread only.
template <typename T> T &applicationWide()
{
    struct Holder : QObject {
        T value;
    };
    static QPointer<Holder> holder;
    if (holder.isNull()) {
        assert(QCoreApplication::instance() != nullptr);
        holder = new Holder;
        holder->setParent(QCoreApplication::instance());
    }
    return holder->value;
}
