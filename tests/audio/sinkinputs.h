#pragma once

#include <QList>
#include <QString>

// A stream that the audio server plays now, as `pactl list sink-inputs` shows it.
struct SinkInput
{
    QString file; // media.filename
    QString role; // media.role
};

// The streams of the server that the environment leads pactl to, oldest first; empty
// when pactl cannot tell.
QList<SinkInput> sinkInputs();
