#include "SaveQuestion.h"

#include "BackgroundWork.h"
#include "EndedWhileSaving.h"
#include "TextOf.h"
#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <climits>
#include <unistd.h>
#endif

namespace {

// Why the file system will not take the name, before anything is made for it (an hour's
// workbook takes seconds); empty when the name is fine. Otherwise the writing would fail at
// the very end, where the reason is lost.
QString nameRefusal(const QString& path) {
    const QFileInfo target(path);
#ifdef Q_OS_UNIX
    // The longest name the folder's file system takes, in bytes of the name's encoding.
    long longest = ::pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
    if (longest <= 0) {
        longest = NAME_MAX;
    }
    if (QFile::encodeName(target.fileName()).size() > longest) {
        return qText(texts::Text::FileNameTooLongForFolder).arg(longest);
    }
#else
    if (target.fileName().size() > 255) {
        return qText(texts::Text::FileNameTooLong);
    }
#endif
    return {};
}

// The file written whole, or not at all: a program ended meanwhile ends once it is in place.
QString writeInPlace(const QString& path, const TSaveContents& contents) {
    const TEndingWaits whole;
    if (contents.madeFile.isEmpty()) {
        return WriteWholeFile(path, contents.bytes);
    }
    QFile made(contents.madeFile);
    if (!made.open(QIODevice::ReadOnly)) {
        return qText(texts::Text::MadeFileNotRead);
    }
    return WriteWholeFileFrom(path, made);
}

} // namespace

TSaveTarget SaveTargetFor(const TSaveAnswer& answer, const std::vector<TSaveFormat>& formats) {
    const QString suffix = QFileInfo(answer.path).suffix();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (suffix.compare(formats[i].extension, Qt::CaseInsensitive) == 0) {
            return {answer.path, static_cast<int>(i)};
        }
    }
    const int chosen =
        answer.filterIndex >= 0 && static_cast<std::size_t>(answer.filterIndex) < formats.size()
            ? answer.filterIndex
            : 0;
    if (formats.empty()) {
        return {answer.path, 0};
    }
    // An existing name was chosen on purpose, and the question has asked before replacing
    // it: a device, a folder or a file without a known extension keeps its name.
    const QFileInfo existing(answer.path);
    if (existing.exists() || existing.isSymLink()) {
        return {answer.path, chosen};
    }
    // "fall." has no extension yet: it becomes "fall.csv", not "fall..csv".
    const QString dot = answer.path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
    return {answer.path + dot + formats[chosen].extension, chosen};
}

QString SaveThroughQuestion(const TSaveRequest& request) {
    QStringList filters;
    for (const TSaveFormat& format : request.formats) {
        filters << format.nameFilter;
    }
    const TSaveAnswer answer = Dialogs().SaveFile(
        request.caption, SuggestedSavePath(request.suggestedName, request.picture), filters);
    if (answer.path.isEmpty() || request.formats.empty()) {
        return {};
    }
    const TSaveTarget target = SaveTargetFor(answer, request.formats);
    if (const QString refusal = nameRefusal(target.path); !refusal.isEmpty()) {
        Dialogs().MessageBox(request.failureText.arg(target.path, refusal), request.failureCaption,
                             TMsgButtons::Ok, TMsgIcon::Error);
        return {};
    }
    // The question asked about replacing the name as typed, not about the name with its
    // extension added.
    if (target.path != answer.path && QFileInfo::exists(target.path) &&
        Dialogs().MessageBox(
            qText(texts::Text::ReplaceFileQuestion).arg(QFileInfo(target.path).fileName()),
            request.caption, TMsgButtons::YesNo, TMsgIcon::Warning) != TMsgResult::Yes) {
        return {};
    }
    const TSaveFormat& format = request.formats[static_cast<std::size_t>(target.format)];
    QString error;
    if (format.work) {
        const std::function<TSaveContents()> work = format.work();
        RunWhileAnswering(request.caption, request.progressText, [&] {
            const TSaveContents contents = work();
            error =
                contents.failure.isEmpty() ? writeInPlace(target.path, contents) : contents.failure;
        });
    } else {
        const TSaveContents contents = format.bytes();
        error = contents.failure.isEmpty() ? writeInPlace(target.path, contents) : contents.failure;
    }
    if (!error.isEmpty()) {
        Dialogs().MessageBox(request.failureText.arg(target.path, error), request.failureCaption,
                             TMsgButtons::Ok, TMsgIcon::Error);
        return {};
    }
    RememberSaveFolder(target.path);
    return target.path;
}
