/*
 * Edits the label's text in place whenever the object is enabled, and does nothing without a
 * label.
 */
#include "services/GameName.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/system/Application.h"

#include <string_view>

namespace HyperCasual
{

void GameName::OnEnable()
{
    Text* label = GetComponent<Text>();
    if (!label)
        return;
    const std::string name = Application::ProductName();
    const std::string_view placeholder = kPlaceholder;
    std::string& text = label->text;
    // The search resumes after the inserted name, so a name containing the placeholder cannot loop
    // forever.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + name.size()))
        text.replace(at, placeholder.size(), name);
}

} // namespace HyperCasual
