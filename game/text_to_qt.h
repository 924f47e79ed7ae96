// The game's texts, plain UTF-8 in the rules, as the window shows them.
#pragma once

#include <QString>

#include <string_view>

namespace game {

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace game
