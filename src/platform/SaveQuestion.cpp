#include "SaveQuestion.h"

#include "BackgroundWork.h"
#include "WholeFile.h"

#include <QFileInfo>
#include <QStringList>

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
    // The question asked about replacing the name as typed, not about the name with its
    // extension added.
    if (target.path != answer.path && QFileInfo::exists(target.path) &&
        Dialogs().MessageBox(QStringLiteral("%1 finns redan.\nVill du ersätta den?")
                                 .arg(QFileInfo(target.path).fileName()),
                             request.caption, TMsgButtons::YesNo,
                             TMsgIcon::Warning) != TMsgResult::Yes) {
        return {};
    }
    const TSaveFormat& format = request.formats[static_cast<std::size_t>(target.format)];
    QString error;
    if (format.work) {
        const std::function<TSaveContents()> work = format.work();
        RunWhileAnswering(request.caption, request.progressText, [&] {
            const TSaveContents contents = work();
            error = contents.failure.isEmpty() ? WriteWholeFile(target.path, contents.bytes)
                                               : contents.failure;
        });
    } else {
        const TSaveContents contents = format.bytes();
        error = contents.failure.isEmpty() ? WriteWholeFile(target.path, contents.bytes)
                                           : contents.failure;
    }
    if (!error.isEmpty()) {
        Dialogs().MessageBox(request.failureText.arg(target.path, error), request.failureCaption,
                             TMsgButtons::Ok, TMsgIcon::Error);
        return {};
    }
    RememberSaveFolder(target.path);
    return target.path;
}
