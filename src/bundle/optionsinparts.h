#pragma once

#include "lists/controlxmlreader.h"
#include "platform/xmlreading.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <future>
#include <optional>
#include <vector>

// The "options" blocks of a large definition file read in parts on several threads at once, while
// the rest of the file is read on the caller's: each part is whole children of a block, and the
// blocks' controls are handed over in document order, as one pass over the whole file gives them.
// Parts that cannot be read by themselves (a file that is not well-formed) make the whole reading
// fail, and the file is then read in one pass for its exact message.
class OptionsInParts
{
public:
    // Starts reading the parts of the blocks in UTF-8 bytes; nothing when the blocks are too small
    // to be worth threads, or the markup is not one the scan follows.
    static std::optional<OptionsInParts> start(const QByteArray &utf8);

    // The bytes without the blocks' contents, for the reader of the rest: each block reads there
    // as an empty element.
    Platform::LimitedXmlReader::Utf8Pieces rest() const;
    // The controls of the next block, once its parts are read, their log messages logged in
    // order; nothing when a part could not be read, or no block is left.
    std::optional<ReadControls> next();
    // Whether every block was handed over.
    bool allTaken() const { return m_taken == m_blocks.size(); }

    // What the reading of one part gives: its controls (nothing when it could not be read by
    // itself), and what it would have logged.
    struct PartRead
    {
        std::optional<ReadControls> controls;
        QStringList log;
    };

private:
    OptionsInParts() = default;

    QByteArray m_utf8;
    QList<Platform::XmlContentRange> m_blocks;
    // Each block's parts being read, in order.
    std::vector<std::vector<std::future<PartRead>>> m_parts;
    qsizetype m_taken = 0;
};
