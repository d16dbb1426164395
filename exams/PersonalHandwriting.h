#pragma once
/// The child's own handwriting: drawings the game read right become personal templates of
/// their digits, matched by the digit fields beside the shipped set. Kept in the data folder as
/// one JSON file, replaced atomically at every change; a damaged file is moved aside with a
/// warning and learning starts again. Main thread only.

#include <filesystem>
#include <memory>
#include <vector>

#include "recognition/core/GlyphSet.h"
#include "recognition/core/PersonalTemplates.h"

class PersonalHandwriting
{
public:
    /// The file's name in the data folder.
    static constexpr const char* kFileName = "handwriting.json";
    /// The file in the data folder in use (DataFolder::Path()).
    static std::filesystem::path DefaultFile();

    /// Reads `file` when it exists. A file that cannot be read as a store of templates is
    /// renamed "<file>.damaged" (or "<file>.damaged-N" when that exists) with a warning; the
    /// store then starts empty.
    explicit PersonalHandwriting(std::filesystem::path file);

    /// The game's store, opened at DefaultFile() on first use (after the app has chosen its
    /// data folder).
    static PersonalHandwriting& Shared();

    /// A set of the shipped set's templates followed by the learned ones, kept current as
    /// this store learns and forgets: give it to a digit field as its targetGlyphSet. Asking
    /// again for the same shipped set gives the same object.
    std::shared_ptr<Scrivio::InkMatch::GlyphSet> CombinedSet(const std::shared_ptr<Scrivio::InkMatch::GlyphSet>& shipped);

    /// Learns a cast drawing as a template of `digit` (see PersonalTemplates::Learn) and saves
    /// the store. False when the drawing cannot be learned; a failed save is logged as a
    /// warning and the template is still used (the next change saves it again).
    bool Learn(const Scrivio::InkMatch::GlyphPtr& drawing, int digit);
    /// Forgets every learned template and removes the file.
    void Forget();

    const Scrivio::InkMatch::PersonalTemplates& Templates() const { return templates; }
    const std::filesystem::path& File() const { return file; }

private:
    void Load();
    void Save() const;
    void RefreshCombinedSets();

    struct Combined
    {
        std::shared_ptr<Scrivio::InkMatch::GlyphSet> shipped;
        std::weak_ptr<Scrivio::InkMatch::GlyphSet> combined;
    };

    std::filesystem::path file;
    Scrivio::InkMatch::PersonalTemplates templates;
    std::vector<Combined> combinedSets;
};
