#include "widgetinforeading.h"

#include "widgetinfoxml.h"

#include <system_error>

WidgetInfoReading::WidgetInfoReading(const QFileInfo &file)
    : m_file(file), m_stamp(BundleEntry::stampOf(file.absoluteFilePath()))
{
    const auto read = [path = file.filePath()] {
        return WidgetInfoXML::read(path, WidgetInfoXML::OptionsReading::AsControls);
    };
    try {
        m_content = std::async(std::launch::async, read);
    } catch (const std::system_error &) {
        m_content = std::async(std::launch::deferred, read);
    }
}

bool WidgetInfoReading::waitFor(std::chrono::milliseconds time) const
{
    return !m_content.valid() || m_content.wait_for(time) != std::future_status::timeout;
}

WidgetInfoContent WidgetInfoReading::take()
{
    return m_content.get();
}
