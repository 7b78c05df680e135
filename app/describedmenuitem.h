#pragma once

namespace pelkin {

// Qt tells assistive technology only a menu item's caption. Once this has run,
// a menu item that has a status tip also gives it as its accessible
// description. Takes effect for items first asked about afterwards.
void describeMenuItemsByStatusTip();

} // namespace pelkin
