// Saving a file the way every command of the program does: ask where, write the whole file in
// the format the name asks for, and report a failure in a message box.
#pragma once

#include "Dialogs.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A file's contents, or why they could not be made (then nothing is written).
struct TSaveContents {
    TSaveContents(QByteArray contents = {}) : bytes(std::move(contents)) {} // NOLINT: implicit
    static TSaveContents Failed(QString reason) {
        TSaveContents contents;
        contents.failure = std::move(reason);
        return contents;
    }

    // Contents made as a file of their own, copied into place a piece at a time rather than
    // held in memory whole; `keeps` keeps it (and its folder) until then.
    static TSaveContents MadeAs(QString file, std::shared_ptr<const void> keeps) {
        TSaveContents contents;
        contents.madeFile = std::move(file);
        contents.keeps = std::move(keeps);
        return contents;
    }

    QByteArray bytes;
    QString madeFile; // when not empty, the contents are this file's, not `bytes`
    std::shared_ptr<const void> keeps;
    QString failure; // Swedish, for the failure message; empty when the bytes are made
};

// One kind of file a save question offers. A command lists its kinds in one table, so that a
// new kind joins by one more row.
struct TSaveFormat {
    QString nameFilter;                   // shown in the question, e.g. "CSV (*.csv)"
    QString extension;                    // without the dot, e.g. "csv"
    std::function<TSaveContents()> bytes; // the file's contents in this format
    // Instead of bytes, for contents that take a while: called once the name is chosen, it
    // takes what the contents are made of and returns the work that makes them, which runs
    // with the file's writing on another thread while the window goes on (RunWhileAnswering).
    std::function<std::function<TSaveContents()>()> work;
};

struct TSaveRequest {
    QString caption;       // title of the question, e.g. "Spara mätvärden"
    QString progressText;  // shown while a format's work takes a while
    QString suggestedName; // file name offered at first
    bool picture = false;  // starts in the pictures folder rather than among the documents
    std::vector<TSaveFormat> formats; // in the order offered, the first one chosen at first
    // The failure's text, with %1 for the path and %2 for the reason; and the box's title.
    QString failureText;
    QString failureCaption;
};

// Where an answer is written, and in which of the formats.
struct TSaveTarget {
    QString path;
    int format = 0;
};

// A name ending in the extension of one of `formats` (in any case) is written in that format,
// whichever type was chosen in the question. Any other name gets the chosen type's extension,
// unless something of that name exists (a device, a folder, a file the question has already
// asked to replace): that is written in the chosen format, or refused, under its own name.
TSaveTarget SaveTargetFor(const TSaveAnswer& answer, const std::vector<TSaveFormat>& formats);

// Asks where to save, writes the whole file (see WriteWholeFile) and reports a failure through
// Dialogs(). Where an extension was added and a file of that name exists, asks before replacing
// it. Returns the path written, or an empty text after Cancel or a failure.
QString SaveThroughQuestion(const TSaveRequest& request);
