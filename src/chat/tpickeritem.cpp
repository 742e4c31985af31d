/*
 * The defaulted constructor and destructor live here, where ChatViews is complete for unique_ptr.
 */
#include "chat/tpickeritem.h"

#include "chat/chat_views.h"

namespace norvu {

Tpickeritem::Tpickeritem() = default;
Tpickeritem::~Tpickeritem() = default;

} // namespace norvu
