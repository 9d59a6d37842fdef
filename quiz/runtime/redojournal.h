#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace rt {

// The journal that lets several files of one folder be rewritten as one step, also when
// the program is stopped half way. It records, for every file, its name in the folder, a
// checksum of its content before and its whole new content; it counts only once it is whole on disk
// (a checksum closes it). The files are then rewritten in place, and the journal is
// cleared. A program stopped in between leaves the journal, and the next one redoes the
// rewrite from it, unless another program has written the files since.
//
// Only a journal this program wrote, as the user it runs as, is ever read: one that is
// cut short, of another kind or another user's, or that names anything but plain files
// directly in its folder, counts as none.
class RedoJournal
{
public:
    struct Entry
    {
        QString name;      // a file directly in the journal's folder
        QByteArray beforeSum; // checksum(its content when the rewrite began)
        QByteArray after;     // its whole new content
    };

    static QString path(const QString &folder);
    static QByteArray checksum(const QByteArray &bytes);

    // Writes the journal and puts it on disk, readable by its writer alone. 0, or the
    // errno that stopped it; EACCES, EPERM or EROFS: no journal can be kept here.
    static int write(const QString &folder, const std::vector<Entry> &entries);
    static std::optional<std::vector<Entry>> read(const QString &folder);

    // The rewrite is done: the journal goes.
    static void clear(const QString &folder);
    // The rewrite cannot be done: the journal is kept aside, under another name, for
    // whoever wants to look at it, and is redone no more.
    static void setAside(const QString &folder);
};

} // namespace rt
