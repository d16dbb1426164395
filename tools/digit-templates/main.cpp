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
#include <cstdio>
#include <cstdlib>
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
    int heldRemainder = -1, heldModulus = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc)
            contentDir = argv[++i];
        else if (arg == "--selection" && i + 1 < argc)
            selectionFile = argv[++i];
        else if (arg == "--drawn" && i + 1 < argc)
            drawnList = argv[++i];
        else if (arg == "--data" && i + 1 < argc)
            dataPath = argv[++i];
        else if (arg == "--write-drawn" && i + 1 < argc)
            writeDrawn = argv[++i];
        else if (arg == "--pick-drawn")
            pickDrawn = true;
        else if (arg == "--edit")
            edit = true;
        else if (arg == "--agree")
            agree = true;
        else if (arg == "--every" && i + 1 < argc)
        {
            every = std::atoi(argv[++i]);
            if (every < 1 || every > 1000)
                return Usage();
        }
        else if (arg == "--without-writers" && i + 1 < argc)
        {
            if (std::sscanf(argv[++i], "%d/%d", &heldRemainder, &heldModulus) != 2 || heldModulus < 2 || heldRemainder < 0 ||
                heldRemainder >= heldModulus)
                return Usage();
        }
        else if (arg == "--preview")
            preview = true;
        else if (arg == "--preview-family" && i + 1 < argc)
            preview = true, family = argv[++i];
        else
            return Usage();
    }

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
