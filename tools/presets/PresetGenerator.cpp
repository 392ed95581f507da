// Builds the factory-preset archive from the readable preset table.
//
// Usage: lumora_presetgen <preset table> <archive to write> [<folder for loose preset files>]
//
// Every preset is a state document written with the framework's XML writer, so the files have
// exactly the layout that the plug-in itself writes when the user saves a preset. Values in the
// table are in the units printed on the front panel; they are snapped and normalised here the way
// the plug-in's parameter objects do it, so a factory preset reads back bit-identical.

#include "plugin/ParameterTable.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
using ParameterInfo = lumora::ParameterRow;

constexpr const char* stateTag = "LUMORA318SETTINGS";
constexpr const char* factoryVersion = "1.0";

struct Preset
{
    juce::String path; // relative, without extension, '/' separated
    juce::String name; // the presetName attribute
    std::map<juce::String, juce::String> values;
    int line = 0;
};

[[noreturn]] void fail (const juce::String& message)
{
    std::fprintf (stderr, "lumora_presetgen: %s\n", message.toRawUTF8());
    std::exit (1);
}

const ParameterInfo* findParameter (const juce::String& id)
{
    for (auto& p : lumora::parameterRows)
        if (p.registered && id == p.identifier)
            return &p;

    return nullptr;
}

// The same arithmetic as the plug-in's parameter objects: snap to the step counted from the
// minimum, clamp, then normalise in single precision.
float normalise (const ParameterInfo& p, float plainValue)
{
    if (p.isSwitch)
        return plainValue >= 0.5f ? 1.0f : 0.0f;

    juce::NormalisableRange<float> range (p.minimum, p.maximum, p.step);
    return range.convertTo0to1 (range.snapToLegalValue (plainValue));
}

float parseValue (const ParameterInfo& p, const juce::String& text, int line)
{
    auto t = text.trim();

    if (p.isSwitch)
    {
        if (t == "on")
            return 1.0f;
        if (t == "off")
            return 0.0f;
        fail ("line " + juce::String (line) + ": switch " + p.identifier + " must be on or off");
    }

    if (! t.containsOnly ("-+.0123456789"))
        fail ("line " + juce::String (line) + ": not a number for " + p.identifier + ": " + t);

    auto v = t.getFloatValue();

    if (v < p.minimum - 1.0e-6f || v > p.maximum + 1.0e-6f)
        fail ("line " + juce::String (line) + ": " + p.identifier + " out of range: " + t);

    return v;
}

std::vector<Preset> readTable (const juce::File& tableFile)
{
    if (! tableFile.existsAsFile())
        fail ("no preset table at " + tableFile.getFullPathName());

    juce::StringArray lines;
    lines.addLines (tableFile.loadFileAsString());

    std::vector<Preset> presets;

    for (int i = 0; i < lines.size(); ++i)
    {
        auto line = lines[i].trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        // "<folder>/<name>: key=value key=value ..." where values may not hold blanks.
        auto colon = line.indexOfChar (':');

        if (colon <= 0)
            fail ("line " + juce::String (i + 1) + ": expected '<path>: settings'");

        Preset preset;
        preset.line = i + 1;
        preset.path = line.substring (0, colon).trim();
        preset.name = preset.path.fromLastOccurrenceOf ("/", false, false);

        juce::StringArray tokens;
        tokens.addTokens (line.substring (colon + 1), " \t", "\"");
        tokens.removeEmptyStrings();

        for (auto& token : tokens)
        {
            auto key = token.upToFirstOccurrenceOf ("=", false, false);
            auto value = token.fromFirstOccurrenceOf ("=", false, false).unquoted();

            if (! token.containsChar ('=') || value.isEmpty())
                fail ("line " + juce::String (i + 1) + ": bad setting '" + token + "'");

            if (key == "presetName")
            {
                preset.name = value;
                continue;
            }

            auto* p = findParameter (key);

            if (p == nullptr)
                fail ("line " + juce::String (i + 1) + ": unknown parameter " + key);

            if (juce::String (p->identifier).startsWith ("masterPreset"))
                fail ("line " + juce::String (i + 1) + ": " + key + " is set by the generator");

            preset.values[key] = value;
        }

        for (auto& other : presets)
            if (other.path.equalsIgnoreCase (preset.path))
                fail ("line " + juce::String (i + 1) + ": duplicate preset " + preset.path);

        presets.push_back (std::move (preset));
    }

    return presets;
}

std::unique_ptr<juce::XmlElement> createDocument (const Preset& preset)
{
    auto xml = std::make_unique<juce::XmlElement> (stateTag);
    xml->setAttribute ("pluginVersion", factoryVersion);
    xml->setAttribute ("presetName", preset.name);

    // A preset file carries exactly the registered parameters, in their host order.
    for (auto& p : lumora::parameterRows)
    {
        if (! p.registered)
            continue;

        float plain = p.defaultValue;
        auto found = preset.values.find (p.identifier);

        if (found != preset.values.end())
            plain = parseValue (p, found->second, preset.line);

        float normalised = normalise (p, plain);

        // A factory preset counts as a loaded, unmodified preset file.
        if (juce::String (p.identifier) == "masterPresetLoaded")
            normalised = 1.0f;
        else if (juce::String (p.identifier) == "masterPresetModified")
            normalised = 0.0f;

        xml->setAttribute (p.identifier, (double) normalised);
    }

    return xml;
}

juce::MemoryBlock writeDocument (const juce::XmlElement& xml)
{
    // The same format that the plug-in's preset writer uses: default header, UTF-8, empty DTD,
    // lines wrapped at 60 characters, CR LF.
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;

    juce::MemoryOutputStream out;
    xml.writeTo (out, format);
    return out.getMemoryBlock();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        fail ("usage: lumora_presetgen <preset table> <archive> [<folder for loose files>]");

    auto cwd = juce::File::getCurrentWorkingDirectory();
    auto presets = readTable (cwd.getChildFile (juce::String::fromUTF8 (argv[1])));
    auto archive = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));
    auto looseFolder = argc > 3 ? cwd.getChildFile (juce::String::fromUTF8 (argv[3])) : juce::File();

    // Init is the one file at the root and is written last, after every folder and its files.
    std::vector<const Preset*> inFolders;
    const Preset* init = nullptr;

    for (auto& p : presets)
    {
        if (p.path == "Init")
            init = &p;
        else if (! p.path.containsChar ('/'))
            fail ("line " + juce::String (p.line) + ": only Init lives at the root");
        else
            inFolders.push_back (&p);
    }

    if (init == nullptr)
        fail ("the table has no Init preset");

    std::sort (inFolders.begin(), inFolders.end(),
               [] (const Preset* a, const Preset* b) { return a->path.compareIgnoreCase (b->path) < 0; });

    // Every folder on the way to a preset gets its own entry, parents before children.
    juce::StringArray folders;

    for (auto* p : inFolders)
    {
        auto folder = p->path.upToLastOccurrenceOf ("/", false, false);
        juce::StringArray parts;
        parts.addTokens (folder, "/", {});
        juce::String sofar;

        for (auto& part : parts)
        {
            sofar += part + "/";
            folders.addIfNotAlreadyThere (sofar);
        }
    }

    // A fixed time stamp keeps the archive identical from one build to the next.
    const juce::Time stamp (2024, 0, 15, 12, 0, 0, 0, true);
    constexpr int deflateLevel = 9;

    juce::ZipFile::Builder builder;

    if (looseFolder != juce::File())
    {
        looseFolder.deleteRecursively();
        looseFolder.createDirectory();
    }

    auto addPreset = [&] (const Preset& p)
    {
        auto data = writeDocument (*createDocument (p));
        auto storedPath = p.path + ".xml";

        if (looseFolder != juce::File())
        {
            auto f = looseFolder.getChildFile (storedPath);
            f.getParentDirectory().createDirectory();

            if (! f.replaceWithData (data.getData(), data.getSize()))
                fail ("cannot write " + f.getFullPathName());
        }

        builder.addEntry (new juce::MemoryInputStream (data, true), deflateLevel, storedPath, stamp);
    };

    for (auto& folder : folders)
    {
        builder.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, folder, stamp);

        for (auto* p : inFolders)
            if (p->path.upToLastOccurrenceOf ("/", true, false) == folder)
                addPreset (*p);
    }

    addPreset (*init);

    archive.getParentDirectory().createDirectory();
    juce::TemporaryFile temp (archive);

    {
        juce::FileOutputStream out (temp.getFile());

        if (out.failedToOpen() || ! builder.writeToStream (out, nullptr))
            fail ("cannot write " + archive.getFullPathName());
    }

    if (! temp.overwriteTargetFileWithTemporary())
        fail ("cannot replace " + archive.getFullPathName());

    return 0;
}
