// AssetName: the check that an authored or downloaded asset name stays a plain relative name
// ("ui/button_primary", "ship_player.png") and cannot reach outside its content folder.
#pragma once

#include <string_view>

namespace engine {

// Letters, digits, '_', '-', '.', and '/' between non-empty parts; no "." or ".." part, no leading
// '/', at most 200 characters.
bool IsSafeAssetName(std::string_view name);

}  // namespace engine
