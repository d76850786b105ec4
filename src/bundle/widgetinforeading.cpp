/*
 * Reads one info.xml through a future that the constructor starts, waitFor polls and take empties.
 */
#include "widgetinforeading.h"

#include "startwork.h"
#include "widgetinfoxml.h"

WidgetInfoReading::WidgetInfoReading(const QFileInfo &file)
    : m_file(file), m_stamp(BundleEntry::stampOf(file.absoluteFilePath()))
{
    m_content = startWork([path = file.filePath()] {
        return WidgetInfoXML::read(path, WidgetInfoXML::OptionsReading::AsControls);
    });
}

bool WidgetInfoReading::waitFor(std::chrono::milliseconds time) const
{
    // After take() the future is invalid and must not be waited on, so it counts as done.
    return !m_content.valid() || m_content.wait_for(time) != std::future_status::timeout;
}

WidgetInfoContent WidgetInfoReading::take()
{
    return m_content.get();
}
