#include "optionsinparts.h"

#include "startwork.h"

#include "model/runtimeexceptionplus.h"

#include <QThread>

namespace {

// Below this a part costs more in starting a thread than it saves.
constexpr qsizetype kSmallestPart = 64 * 1024;
// The options blocks are children of the root.
constexpr int kBlockDepth = 2;

// A part read on a thread of its own, or, deferred, by the thread that asks for it.
std::future<OptionsInParts::PartRead> startPart(bool deferred, const QByteArray &utf8, qsizetype begin,
                                                qsizetype end, qint64 firstLine)
{
    auto read = [utf8, begin, end, firstLine] {
        // Logged by the reader of the rest, in the order of the file.
        RuntimeExceptionPlus::DebugLogCapture log;
        OptionsInParts::PartRead part;
        part.controls = ControlXmlReader::readOptionsPart(QByteArrayView(utf8).sliced(begin, end - begin),
                                                          kBlockDepth, firstLine);
        part.log = log.take();
        return part;
    };
    return deferred ? std::async(std::launch::deferred, std::move(read)) : startWork(std::move(read));
}

} // namespace

std::optional<OptionsInParts> OptionsInParts::start(const QByteArray &utf8)
{
    std::optional<QList<Platform::XmlContentRange>> blocks =
        Platform::findChildContents(utf8, QLatin1String("options"));
    if (!blocks)
        return std::nullopt;
    qsizetype total = 0;
    for (const Platform::XmlContentRange &block : std::as_const(*blocks))
        total += block.end - block.begin;
    if (total < 2 * kSmallestPart)
        return std::nullopt;
    const qsizetype partSize = qMax(kSmallestPart, total / qMax(1, QThread::idealThreadCount()) + 1);

    OptionsInParts parts;
    parts.m_utf8 = utf8;
    parts.m_parts.resize(size_t(blocks->size()));
    const QByteArrayView bytes(utf8);
    qsizetype counted = 0; // lines are counted up to here
    qint64 line = 1;
    for (qsizetype b = 0; b < blocks->size(); ++b) {
        const Platform::XmlContentRange &block = blocks->at(b);
        // Cut at the first child past each multiple of the part size.
        QList<qsizetype> cuts{block.begin};
        for (const qsizetype child : block.childStarts)
            if (child - block.begin >= cuts.size() * partSize)
                cuts.append(child);
        cuts.append(block.end);
        for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
            line += Platform::xmlLineBreaks(bytes.sliced(counted, cuts.at(i) - counted));
            counted = cuts.at(i);
            // The first part is read by the caller's thread when it asks for it, not left idle.
            parts.m_parts[size_t(b)].push_back(startPart(b == 0 && i == 0, utf8, cuts.at(i), cuts.at(i + 1), line));
        }
    }
    parts.m_blocks = std::move(*blocks);
    return parts;
}

Platform::LimitedXmlReader::Utf8Pieces OptionsInParts::rest() const
{
    // The bytes between the blocks' contents.
    QList<QByteArrayView> between;
    qsizetype from = 0;
    for (const Platform::XmlContentRange &block : m_blocks) {
        between.append(QByteArrayView(m_utf8).sliced(from, block.begin - from));
        from = block.end;
    }
    between.append(QByteArrayView(m_utf8).sliced(from));
    return Platform::LimitedXmlReader::piecesOf(std::move(between));
}

std::optional<ReadControls> OptionsInParts::next()
{
    if (allTaken())
        return std::nullopt;
    std::vector<std::future<PartRead>> &parts = m_parts[size_t(m_taken++)];
    ReadControls read;
    bool whole = true;
    for (std::future<PartRead> &future : parts) {
        PartRead part = future.get();
        if (!part.controls) {
            whole = false;
            continue; // the others are still waited for: none outlives the reading
        }
        RuntimeExceptionPlus::DebugLog(part.log);
        read.entries.append(std::move(part.controls->entries));
        read.unreadParts += part.controls->unreadParts;
    }
    if (!whole)
        return std::nullopt;
    return read;
}
