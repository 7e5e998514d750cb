#pragma once

// Zip archives built in the tests with libzip, members given as a head, a
// unit repeated many times and a tail. The repeated part is produced while
// it is compressed, so that a member inflating to hundreds of megabytes (a
// zip bomb) costs the test a small file and no memory.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstring>
#include <zip.h>

namespace zipbuilder {

struct Member
{
    QString name;
    QByteArray head;
    QByteArray unit = {};
    qint64 times = 0;
    QByteArray tail = {};

    qint64 size() const { return head.size() + unit.size() * times + tail.size(); }
};

namespace detail {

struct Source
{
    Member member;
    qint64 at = 0;
    zip_error_t error;

    // Copies up to n bytes of the member from the current position.
    qint64 read(char* out, qint64 n)
    {
        const qint64 end = std::min(member.size(), at + n);
        qint64 done = 0;
        const qint64 unitsEnd = member.head.size() + member.unit.size() * member.times;
        while (at < end) {
            qint64 take = 0;
            if (at < member.head.size()) {
                take = std::min(end - at, member.head.size() - at);
                std::memcpy(out + done, member.head.constData() + at, size_t(take));
            } else if (at < unitsEnd) {
                const qint64 inUnit = (at - member.head.size()) % member.unit.size();
                take = std::min(end - at, member.unit.size() - inUnit);
                std::memcpy(out + done, member.unit.constData() + inUnit, size_t(take));
            } else {
                take = std::min(end - at, member.tail.size() - (at - unitsEnd));
                std::memcpy(out + done, member.tail.constData() + (at - unitsEnd), size_t(take));
            }
            at += take;
            done += take;
        }
        return done;
    }
};

inline zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<Source*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->at = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return source->read(static_cast<char*>(data), static_cast<qint64>(length));
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = static_cast<zip_uint64_t>(source->member.size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace detail

// Writes the archive; false, with *error set, when libzip fails.
inline bool write(const QString& path, const QList<Member>& members, QString* error)
{
    QFile::remove(path);
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        *error = QStringLiteral("zip_open failed (%1)").arg(code);
        return false;
    }
    for (const Member& m : members) {
        auto* state = new detail::Source{m, 0, {}};
        zip_error_init(&state->error);
        zip_source_t* source = zip_source_function(archive, detail::callback, state);
        if (!source) {
            zip_error_fini(&state->error);
            delete state;
            *error = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        const zip_int64_t index =
            zip_file_add(archive, m.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            *error = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        // The fastest level still shrinks a repeated unit a thousandfold.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(archive) != 0) {
        *error = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace zipbuilder
