// The game's texts, plain C++ strings, as Qt's.
#pragma once

#include <QString>

#include <string_view>

namespace testsupport {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace testsupport
