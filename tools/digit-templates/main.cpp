// digit-templates: writes the game's digit templates into the content folder.
//
//   digit-templates [--content DIR] [--selection FILE] [--preview] [--preview-family NAME]
//
// --selection FILE writes the families and styles a tuner run wrote to FILE instead of the
// game's selection (for judging a set picked on some writers with the others).
// DIR defaults to the content folder beside the executable (the build links it to the
// repository's content/). --preview prints every template as a text picture instead;
// --preview-family prints one family, upright, whether or not the set uses it.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/assets/DrawInputSettings.h"
#include "tools/digit-templates/DigitTemplates.h"

namespace
{

int Usage()
{
    std::cerr << "usage: digit-templates [--content DIR] [--selection FILE] [--preview] [--preview-family NAME]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path contentDir = DigitTemplates::ContentFolderBesideExecutable();
    bool preview = false;
    std::string family;
    std::filesystem::path selectionFile;
    CLI::App app;
    app.set_help_flag();
    // The last of a repeated flag wins; a flag takes no value ("--preview=yes" is wrong).
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->disable_flag_override();
    app.add_option("--content", contentDir);
    app.add_option("--selection", selectionFile);
    app.add_flag("--preview", preview);
    app.add_option("--preview-family", family);
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError&)
    {
        return Usage();
    }
    preview = preview || !family.empty();

    if (preview)
    {
        auto settings = Scrivio::InkMatch::LoadDrawInputSettings(contentDir / DigitTemplates::kFieldSettingsFile);
        if (!settings)
        {
            std::cerr << settings.Error() << "\n";
            return 2;
        }
        const DigitTemplates::DigitCatalogue catalogue =
            family.empty() ? DigitTemplates::BuildDigitCatalogue()
                           : DigitTemplates::BuildDigitCatalogue([&](const std::string& name, const std::vector<DigitTemplates::WritingStyle>&) {
                                 return name == family ? std::vector<DigitTemplates::WritingStyle>{{}} : std::vector<DigitTemplates::WritingStyle>{};
                             });
        auto set = DigitTemplates::BuildDigitGlyphSet(catalogue, settings.Value().sampleDistance);
        if (!set)
        {
            std::cerr << "digit-templates: two shapes share a name, or a name is not a plain identifier\n";
            return 2;
        }
        for (const auto& glyph : *set)
            std::cout << glyph->name << "\n" << DigitTemplates::PreviewGlyph(*glyph) << "\n";
        return 0;
    }

    DigitTemplates::DigitContent content;
    std::string error;
    std::optional<DigitTemplates::DigitCatalogue> picked;
    if (!selectionFile.empty())
    {
        std::vector<std::pair<std::string, DigitTemplates::WritingStyle>> selection;
        if (!DigitTemplates::ReadSelectionFile(selectionFile, selection, error))
        {
            std::cerr << error << "\n";
            return 2;
        }
        picked = DigitTemplates::CatalogueOfSelection(selection);
    }
    if (!DigitTemplates::WriteDigitContent(contentDir, content, error, picked ? &*picked : nullptr))
    {
        std::cerr << error << "\n";
        return 2;
    }
    std::cout << "digit-templates: " << content.templates << " templates written to "
              << (contentDir / DigitTemplates::kGlyphFile).string() << " and "
              << (contentDir / DigitTemplates::kGlyphSetFile).string() << "\n";
    return 0;
}
