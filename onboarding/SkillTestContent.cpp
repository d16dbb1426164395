#include "onboarding/SkillTestContent.h"

SkillTestContent SkillTestContent::Load(const std::filesystem::path&, const std::function<bool(std::string_view)>&)
{
    return {};
}
void SkillTestContent::ApplyTo(PanelTestSkills&) const {}
