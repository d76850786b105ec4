#pragma once

#include <QDomNode>
#include <QString>

namespace XMLExtensions {

// The attribute of that exact name when its value is not empty; otherwise the value of the
// first attribute whose name matches without regard to letter case; "" when none does.
// The document model does not keep attribute order, so among several spellings of the name
// the one first in code-unit order counts as first. A null node raises NilObjectException.
QString GetFixedAttribute(const QDomNode &node, const QString &name);

} // namespace XMLExtensions
