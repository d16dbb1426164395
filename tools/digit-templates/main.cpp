// digit-templates: writes the game's digit templates into the content folder.
//
//   digit-templates [--content DIR] [--selection FILE] [--data DATA.unipen [--drawn LIST | --pick-drawn
//                   [--edit] [--agree] [--every N] [--without-writers K/N] [--write-drawn LIST]]] [--preview]
//                   [--preview-family NAME]
//
// --selection FILE writes the families and styles a tuner run wrote to FILE instead of the
// game's selection (for judging a set picked on some writers with the others).
// --data alone rebuilds the game's templates made of DATA.unipen's drawings (DrawnTemplates.inc);
// without it those already in the content are kept. --drawn LIST adds the drawings LIST names
// instead (as --write-drawn writes it, or digit-template-tuner --write-drawn). --pick-drawn picks them from the drawings of every writer
// but those whose number leaves K divided by N (--without-writers, for judging them): with
// --edit none whose closest drawing by another writer is of another digit, with --agree none
// whose closest authored template is of another digit, then every N-th.
// DIR defaults to the content folder beside the executable (the build links it to the
// repository's content/). --preview prints every template as a text picture instead;
// --preview-family prints one family, upright, whether or not the set uses it.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "recognition/core/Glyph.h"
#include "recognition/core/GlyphNumberExtension.h"
#include "recognition/assets/DrawInputSettings.h"
#include "tools/digit-templates/DigitTemplates.h"
#include "tools/digit-templates/DrawnTemplates.h"

namespace
{

int Usage()
{
    std::cerr << "usage: digit-templates [--content DIR] [--selection FILE] [--data DATA.unipen [--drawn LIST | --pick-drawn\n"
                 "                       [--edit] [--agree] [--every N] [--without-writers K/N] [--write-drawn LIST]]] [--preview]\n"
                 "                       [--preview-family NAME]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path contentDir = DigitTemplates::ContentFolderBesideExecutable();
    bool preview = false;
    std::string family;
    std::filesystem::path selectionFile, drawnList, writeDrawn;
    std::string dataPath;
    bool pickDrawn = false, edit = false, agree = false;
    int every = 1;
    std::string withoutWriters;
    int heldRemainder = -1, heldModulus = 0;
    CLI::App app;
    app.set_help_flag();
    // The last of a repeated flag wins; a flag takes no value ("--preview=yes" is wrong).
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->disable_flag_override();
    app.add_option("--content", contentDir);
    app.add_option("--selection", selectionFile);
    app.add_option("--drawn", drawnList);
    app.add_option("--data", dataPath);
    app.add_option("--write-drawn", writeDrawn);
    app.add_flag("--pick-drawn", pickDrawn);
    app.add_flag("--edit", edit);
    app.add_flag("--agree", agree);
    app.add_option("--every", every)->check(CLI::Range(1, 1000));
    app.add_option("--without-writers", withoutWriters);
    app.add_flag("--preview", preview);
    app.add_option("--preview-family", family);
    try
    {
        app.parse(argc, argv);
        if (!withoutWriters.empty()
            && (std::sscanf(withoutWriters.c_str(), "%d/%d", &heldRemainder, &heldModulus) != 2 || heldModulus < 2
                || heldRemainder < 0 || heldRemainder >= heldModulus))
            return Usage();
    }
    catch (const CLI::ParseError&)
    {
        return Usage();
    }
    preview = preview || !family.empty();

    if ((dataPath.empty() && (pickDrawn || !drawnList.empty())) || (pickDrawn && !drawnList.empty()) ||
        (!pickDrawn && (heldModulus > 0 || !writeDrawn.empty() || edit || agree || every != 1)))
        return Usage();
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
    Scrivio::InkMatch::GlyphArray drawn;
    if (!dataPath.empty())
    {
        std::vector<DigitTemplates::DrawnTemplate> list;
        auto settings = Scrivio::InkMatch::LoadDrawInputSettings(contentDir / DigitTemplates::kFieldSettingsFile);
        if (!settings)
        {
            std::cerr << settings.Error() << "\n";
            return 2;
        }
        if (pickDrawn)
        {
            Scrivio::InkMatch::GlyphArray all;
            const auto keep = [&](int writer) { return heldModulus == 0 || writer % heldModulus != heldRemainder; };
            if (!DigitTemplates::ReadDataDrawings(settings.Value(), dataPath, keep, list, all, error))
            {
                std::cerr << error << "\n";
                return 2;
            }
            std::vector<int> writers;
            for (const DigitTemplates::DrawnTemplate& t : list)
                writers.push_back(t.writer);
            std::vector<DigitTemplates::DrawnTemplate> chosen;
            std::shared_ptr<Scrivio::InkMatch::GlyphSet> authored;
            if (agree)
            {
                authored = DigitTemplates::BuildDigitGlyphSet(picked ? *picked : DigitTemplates::BuildDigitCatalogue(),
                                                              settings.Value().sampleDistance);
                if (!authored)
                {
                    std::cerr << "digit-templates: two shapes share a name, or a name is not a plain identifier\n";
                    return 2;
                }
            }
            for (std::size_t k : DigitTemplates::PickDrawings(all, writers, edit, every, authored.get()))
            {
                chosen.push_back(list[k]);
                drawn.push_back(all[k]);
            }
            list = std::move(chosen);
            if (!writeDrawn.empty() && !DigitTemplates::WriteDrawnList(writeDrawn, list, error))
            {
                std::cerr << error << "\n";
                return 2;
            }
        }
        else
        {
            if (drawnList.empty())
                list = DigitTemplates::GameDrawnTemplates();
            if ((!drawnList.empty() && !DigitTemplates::ReadDrawnList(drawnList, list, error)) ||
                !DigitTemplates::BuildDrawnTemplates(settings.Value(), dataPath, list, drawn, error))
            {
                std::cerr << error << "\n";
                return 2;
            }
        }
    }
    // Without the data the drawn templates already in the content are kept.
    if (!DigitTemplates::WriteDigitContent(contentDir, content, error, picked ? &*picked : nullptr, dataPath.empty() ? nullptr : &drawn))
    {
        std::cerr << error << "\n";
        return 2;
    }
    std::cout << "digit-templates: " << content.templates << " templates written to "
              << (contentDir / DigitTemplates::kGlyphFile).string() << " and "
              << (contentDir / DigitTemplates::kGlyphSetFile).string() << "\n";
    return 0;
}
