#pragma once
// Which user names the ranking screen accepts: a first character from 'A' to 'z' (the range holds
// [ \ ] ^ _ ` besides the letters), then at least one more character from that range, a full stop or a
// plain space. No digits, no leading space. A vertical bar, a tab or a line feed would break the
// ranking's lines and fields for every player, so no name may hold one.
#include <string_view>

bool MatchesUsernamePattern(std::string_view name);
