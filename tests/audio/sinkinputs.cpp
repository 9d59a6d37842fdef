/*
 * Asks the audio server through pactl which streams it is playing, and reads each stream's media
 * file name and role from the listing into a SinkInput.
 */
#include "sinkinputs.h"

#include <QProcess>
#include <QRegularExpression>

QList<SinkInput> sinkInputs()
{
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // the headings untranslated
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    // A pactl that hangs past 5 s, crashes or fails gives an empty list, as if no stream played.
    if (!pactl.waitForFinished(5000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return {};
    static const QRegularExpression property(
        QStringLiteral("^\\s*media\\.(filename|role) = \"(.*)\"$"), QRegularExpression::MultilineOption);
    QList<SinkInput> inputs;
    const QString listing = QString::fromUtf8(pactl.readAllStandardOutput());
    // Each part after a "Sink Input #" heading is one stream; an empty listing gives no streams.
    for (const QString &block : listing.split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        SinkInput input;
        for (auto it = property.globalMatch(block); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            (match.captured(1) == u"filename" ? input.file : input.role) = match.captured(2);
        }
        inputs.append(input);
    }
    return inputs;
}
