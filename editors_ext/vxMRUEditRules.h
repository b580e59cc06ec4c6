// The MRU editor's list rule, portable: the lookup items hold the most
// recently used texts, most recent first. A text entered or picked moves
// to the top (an item that differs only in letter case counts as the same
// text and keeps its letters), a new text is inserted there, and the list
// is cut to MaxItemCount from its end.
#pragma once

#include <functional>
#include <string_view>

#include "platform/Lists.h"
#include "platform/Text.h"

// MaxItemCount as stored: a negative count is 0, which keeps every text.
int vxMRUMaxItemCount(int value);

// Told the index of the last item before it is cut off the list.
using TvxMRUDeleteItem = std::function<void(int index)>;
// Told a text that is not in the list before it is inserted.
using TvxMRUNewItem = std::function<void(const String& text)>;

// While the list holds more than maxItemCount (above 0) texts, deleting is
// told the last index and then that item is deleted.
void vxCutMRUList(TStrings& items, int maxItemCount, const TvxMRUDeleteItem& deleting);

// Enters text (nothing for an empty one): the text at the top stays; a
// text found further down (IndexOf: letter case as the list compares)
// moves to the top; a new one is announced (when announce is set),
// inserted at the top, and the list cut.
void vxAddMRUItem(TStrings& items, std::string_view text, int maxItemCount, const TvxMRUNewItem& announce,
                  const TvxMRUDeleteItem& deleting);
