// The faces the program carries among its resources, so a window looks the same on every machine,
// whatever fonts it has or lacks.
#pragma once

#include <QString>

namespace nv {

// The family of the face in the resource `path` (":/fonts/..."), loaded once per path; `fallback`
// only in a build without its resources. Needs the application object.
QString ShippedFontFamily(const QString& path, const QString& fallback);

}  // namespace nv
