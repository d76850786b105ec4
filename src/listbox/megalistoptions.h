#pragma once

#include <QStringList>
#include <memory>

// The option texts of one column; shared with whoever made it, so later changes to Options
// show in the next menu.
class MegaListOptions
{
public:
    MegaListOptions() = default;
    explicit MegaListOptions(const QStringList &options) : Options(options) {}

    QStringList Options;
};

using MegaListOptionsRef = std::shared_ptr<MegaListOptions>;
