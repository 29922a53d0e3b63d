// A save under way leaves nothing behind when the program is ended meanwhile by a signal that
// would otherwise end it at once (SIGTERM from a logout or `kill`, SIGINT, SIGHUP): the
// workbook is made in a folder of its own before it is written in place, and that folder, with
// what is in it, would stay in the temporary folder for good.
//
// Only signals whose action is still the default are taken over, and the program still ends
// by the signal it got (its exit status says so), after removing what the save has made. On
// Windows a program is not ended by such signals, and these do nothing.
#pragma once

#include <QByteArray>
#include <QString>

// While it lives, `path` (a file, or a folder once empty) is removed should the program be
// ended by one of those signals. Those made later are removed first: a folder's files before it.
class TRemovedIfEnded {
public:
    explicit TRemovedIfEnded(const QString& path);
    ~TRemovedIfEnded();
    TRemovedIfEnded(const TRemovedIfEnded&) = delete;
    TRemovedIfEnded& operator=(const TRemovedIfEnded&) = delete;

private:
    int slot_ = -1;
};

// While it lives, such a signal ends the program only once it has gone: a file being written in
// place (which takes no longer than the disk does) is then whole, or not there.
class TEndingWaits {
public:
    TEndingWaits();
    ~TEndingWaits();
    TEndingWaits(const TEndingWaits&) = delete;
    TEndingWaits& operator=(const TEndingWaits&) = delete;
};
