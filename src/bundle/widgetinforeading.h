#pragma once

#include "bundleentry.h"
#include "widgetinfo.h"

#include <QFileInfo>
#include <chrono>
#include <future>

// A widget's info.xml read on a worker thread, its options as controls, so that the window that
// will show it is built meanwhile. The reading touches no widget and only the catalogue's
// read-only tables.
class WidgetInfoReading
{
public:
    // Takes the file's stamp, then starts reading it. Where no thread can be started, the file is
    // read when take() is called.
    explicit WidgetInfoReading(const QFileInfo &file);
    WidgetInfoReading(WidgetInfoReading &&) = default;
    WidgetInfoReading &operator=(WidgetInfoReading &&) = default;
    // Waits for a reading still under way: it never outlives its owner.
    ~WidgetInfoReading() = default;

    const QFileInfo &file() const { return m_file; }
    // The file as it was before the reading began: a change made meanwhile counts as another
    // program's when saving.
    const BundleEntry::Stamp &stamp() const { return m_stamp; }
    // Waits at most that long; true when take() would not wait (or reads on the spot, without a
    // thread).
    bool waitFor(std::chrono::milliseconds time) const;
    // What was read; throws what WidgetInfoXML::read threw. Once only.
    WidgetInfoContent take();

private:
    QFileInfo m_file;
    BundleEntry::Stamp m_stamp;
    std::future<WidgetInfoContent> m_content;
};
