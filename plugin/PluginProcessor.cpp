#include "plugin/PluginProcessor.h"
#include "plugin/PluginEditor.h"

#include <iostream>

using namespace juce;

namespace
{
// The one place that knows the parameter set. Host indices follow the order of the registered
// rows, which is also the attribute order of the state document.
struct ParameterRow
{
    const char* identifier;
    const char* label;
    bool isSwitch;
    float minimum, maximum, step, defaultValue;
    bool registered;
    AudioParameterFloat* Lumora318AudioProcessor::*floatMember;
    AudioParameterBool* Lumora318AudioProcessor::*boolMember;
};

using P = Lumora318AudioProcessor;

constexpr ParameterRow continuous (const char* id, const char* label, float mn, float mx, float step, float def,
                                   bool registered, AudioParameterFloat* P::*member)
{
    return { id, label, false, mn, mx, step, def, registered, member, nullptr };
}

constexpr ParameterRow toggle (const char* id, const char* label, bool def, bool registered,
                               AudioParameterBool* P::*member)
{
    return { id, label, true, 0.0f, 1.0f, 1.0f, def ? 1.0f : 0.0f, registered, nullptr, member };
}

const ParameterRow parameterRows[] = {
    continuous ("inputGain", "Input Gain", -20.0f, 8.0f, 0.1f, 0.0f, true, &P::inputGain),
    continuous ("threshold", "Threshold", -20.0f, 20.0f, 0.1f, 0.0f, true, &P::threshold),
    continuous ("outGain", "Output Gain", -20.0f, 6.0f, 0.1f, 0.0f, true, &P::outGain),
    continuous ("mix", "Mix", 0.0f, 100.0f, 0.1f, 100.0f, false, &P::mix),
    continuous ("attack", "Attack Time S", 0.002f, 0.2f, 0.001f, 0.02f, true, &P::attack),
    continuous ("release", "Release Time S", 0.01f, 1.0f, 0.01f, 0.12f, true, &P::release),
    continuous ("ratio", "Ratio", 1.0f, 20.0f, 0.1f, 5.5f, true, &P::ratio),
    continuous ("makeupGain", "Makeup Gain", 0.0f, 10.0f, 0.1f, 0.0f, true, &P::makeupGain),
    continuous ("sidechainLFHz", "Sidechain LF Hz", 60.0f, 1000.0f, 0.1f, 200.0f, true, &P::sidechainLFHz),
    continuous ("sidechainHFHz", "Sidechain HF Hz", 600.0f, 10000.0f, 1.0f, 2000.0f, true, &P::sidechainHFHz),
    continuous ("sidechainLFdB", "Sidechain LF dB", -15.0f, 15.0f, 0.1f, 0.0f, true, &P::sidechainLFdB),
    continuous ("sidechainHFdB", "Sidechain HF dB", -15.0f, 15.0f, 0.1f, 0.0f, true, &P::sidechainHFdB),
    continuous ("gEQgain1", "GEQ 1 dB", -24.0f, 24.0f, 0.1f, 0.0f, true, &P::gEQgain1),
    continuous ("gEQgain2", "GEQ 2 dB", -8.0f, 8.0f, 0.1f, 0.0f, true, &P::gEQgain2),
    continuous ("gEQgain3", "GEQ 3 dB", -4.0f, 4.0f, 0.1f, 0.0f, true, &P::gEQgain3),
    continuous ("gEQgain4", "GEQ 4 dB", -4.0f, 4.0f, 0.1f, 0.0f, true, &P::gEQgain4),
    continuous ("gEQgain5", "GEQ 5 dB", -10.0f, 10.0f, 0.1f, 0.0f, true, &P::gEQgain5),
    continuous ("gEQgain6", "GEQ 6 dB", -20.0f, 20.0f, 0.1f, 0.0f, true, &P::gEQgain6),
    continuous ("v1bias", "Tube v1 bias", 0.0f, 1.0f, 0.01f, 0.22f, false, &P::v1bias),
    continuous ("v2bias", "Tube v2 bias", 0.0f, 1.0f, 0.01f, 0.22f, false, &P::v2bias),
    continuous ("v3bias", "Tube v3 bias", 0.0f, 1.0f, 0.01f, 0.22f, false, &P::v3bias),
    toggle ("pluginEnabled", "Plugin Enabled", true, true, &P::pluginEnabled),
    toggle ("gainPlus10Enabled", "Gain +10dB", false, true, &P::gainPlus10Enabled),
    toggle ("tspEnabled", "TSP Enabled", true, true, &P::tspEnabled),
    toggle ("eqIsPreComp", "EQ is pre compression", false, true, &P::eqIsPreComp),
    toggle ("sidechainEnabled", "Sidechain Enabled", false, true, &P::sidechainEnabled),
    toggle ("sidechainListen", "Sidechain Listen", false, true, &P::sidechainListen),
    toggle ("compressorEnabled", "Compressor Enabled", true, true, &P::compressorEnabled),
    toggle ("gEQEnabled", "Graphic EQ Enabled", true, true, &P::gEQEnabled),
    toggle ("uiSkin", "UI Skin", false, true, &P::uiSkin),
    toggle ("showTooltips", "Show Tooltips", true, false, &P::showTooltips),
    continuous ("oversamplingOnline", "Online Quality", 1.0f, 3.0f, 1.0f, 2.0f, false, &P::oversamplingOnline),
    continuous ("oversamplingOffline", "Offline Quality", 1.0f, 3.0f, 1.0f, 2.0f, false, &P::oversamplingOffline),
    toggle ("masterPresetLoaded", "Is Preset Loaded", false, true, &P::masterPresetLoaded),
    toggle ("masterPresetModified", "Is Preset Modified", false, true, &P::masterPresetModified),
    toggle ("isPresetB", "Is Preset B Selected", false, false, &P::isPresetB),
};

static_assert (std::size (parameterRows) == 36);
} // namespace

//==============================================================================
Lumora318AudioProcessor::Lumora318AudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", AudioChannelSet::stereo(), true)
                          .withOutput ("Output", AudioChannelSet::stereo(), true)),
      hostType (PluginHostType().type)
{
    createParameters();

    uiWidth = 1241;
    uiHeight = 322;

    presetTreeA = ValueTree ("LUMORA318SETTINGS");
    presetTreeB = ValueTree ("LUMORA318SETTINGS");

    // Two separate documents, so the slots never share one tree.
    presetTreeA = ValueTree::fromXml (getStateAsXml (false));
    presetTreeB = ValueTree::fromXml (getStateAsXml (false));

    // The remembered preferences come after the slots, so the slots always start from the
    // defaults while a remembered window size still replaces the default one.
    createPluginPrefsFolder();

    resetOversampling();

    PluginHostType host;
    hostDescription = host.getHostDescription();
    hostPath = PluginHostType::getHostPath();

    std::cerr << "Host: " << hostDescription << std::endl;
    std::cerr << "Host path: " << hostPath << std::endl;
}

Lumora318AudioProcessor::~Lumora318AudioProcessor()
{
    savePrefs();

    for (const auto& row : parameterRows)
    {
        if (row.registered)
            continue;

        if (row.floatMember != nullptr)
        {
            delete (this->*row.floatMember);
            this->*row.floatMember = nullptr;
        }
        else
        {
            delete (this->*row.boolMember);
            this->*row.boolMember = nullptr;
        }
    }
}

void Lumora318AudioProcessor::createParameters()
{
    for (const auto& row : parameterRows)
    {
        AudioProcessorParameter* made = nullptr;

        if (row.isSwitch)
        {
            auto* p = new AudioParameterBool (ParameterID { row.identifier, 0 }, row.identifier,
                                              row.defaultValue >= 0.5f,
                                              AudioParameterBoolAttributes().withLabel (row.label));
            this->*row.boolMember = p;
            made = p;
        }
        else
        {
            auto* p = new AudioParameterFloat (ParameterID { row.identifier, 0 }, row.identifier,
                                               NormalisableRange<float> (row.minimum, row.maximum, row.step),
                                               row.defaultValue,
                                               AudioParameterFloatAttributes().withLabel (row.label));
            this->*row.floatMember = p;
            made = p;
        }

        if (row.registered)
            addParameter (made);
    }
}

dsp::IIR::Coefficients<float>::Ptr Lumora318AudioProcessor::makeEmptyCoefficients()
{
    return new dsp::IIR::Coefficients<float> (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

//==============================================================================
const String Lumora318AudioProcessor::getName() const { return "Lumora MX-318"; }
double Lumora318AudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool Lumora318AudioProcessor::acceptsMidi() const { return false; }
bool Lumora318AudioProcessor::producesMidi() const { return false; }
bool Lumora318AudioProcessor::isMidiEffect() const { return false; }

AudioProcessorEditor* Lumora318AudioProcessor::createEditor() { return new Lumora318AudioProcessorEditor (*this); }
bool Lumora318AudioProcessor::hasEditor() const { return true; }

// One program and no names, so the VST3 client publishes no program-change parameter.
int Lumora318AudioProcessor::getNumPrograms() { return 1; }
int Lumora318AudioProcessor::getCurrentProgram() { return 0; }
void Lumora318AudioProcessor::setCurrentProgram (int) {}
const String Lumora318AudioProcessor::getProgramName (int) { return {}; }
void Lumora318AudioProcessor::changeProgramName (int, const String&) {}

bool Lumora318AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != AudioChannelSet::mono() && out != AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
// Audio engine.

void Lumora318AudioProcessor::prepareToPlay (double, int) {}

void Lumora318AudioProcessor::releaseResources() { resetOversampling(); }

void Lumora318AudioProcessor::resetOversampling() {}

void Lumora318AudioProcessor::reset() {}

void Lumora318AudioProcessor::updateParameters() {}

void Lumora318AudioProcessor::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

//==============================================================================
// State, presets and preferences.

#if LUMORA_HAS_BINARY_DATA
 #include "BinaryData.h"
#endif

namespace
{
const char* const stateTag = "LUMORA318SETTINGS";
const char* const prefsTag = "Lumora318Prefs";
const char* const versionText = "1.0.1";

// Parameter names are their identifiers; this is only a bound long enough for every one of them.
constexpr int parameterNameLength = 1024;

const char* flagText (bool flag) { return flag ? "true" : "false"; }

// The parameter classes keep their normalised accessors private; the base class offers them.
float normalisedValue (const AudioProcessorParameter& parameter) { return parameter.getValue(); }
float normalisedDefault (const AudioProcessorParameter& parameter) { return parameter.getDefaultValue(); }

// Replaces `file` with exactly these bytes, or leaves it as it was. The bytes go to a temporary
// file beside it, which then takes its place. The framework's file stream does not report a short
// write (a full disk, a quota) as an error, so the size on disk is checked before the swap.
bool replaceFileContent (const File& file, const void* data, size_t size)
{
    TemporaryFile temp (file);

    {
        FileOutputStream out (temp.getFile());

        if (! out.openedOk())
            return false;

        out.write (data, size);
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temp.getFile().getSize() == (int64) size && temp.overwriteTargetFileWithTemporary();
}

// The framework's decimal parser gathers an exponent's digits in an int without a bound, so ten
// or more of them overflow it. Beyond six digits any exponent makes a double 0 or infinite, so a
// longer one is cut to six nines (keeping its sign) before the text reaches the parser.
String withBoundedExponent (const String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    bool hasDigits = false;

    for (; p.isDigit(); ++p)
        hasDigits = true;

    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            hasDigits = true;

    if (! hasDigits || (*p != 'e' && *p != 'E'))
        return text;

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    while (*p == '0')
        ++p;

    const auto exponentStart = p;
    int digits = 0;

    for (; p.isDigit(); ++p)
        ++digits;

    if (digits <= 6)
        return text;

    return String (text.getCharPointer(), exponentStart) + "999999" + String (p);
}

// Numbers in our documents come from hosts, files and users, so they may be anything the
// framework's decimal parser accepts, including "nan", "inf" and exponents beyond a float. A
// normalised value is 0..1 by definition: NaN reads like text without a number (0) and anything
// else is brought into 0..1 before it reaches a parameter (a switch keeps its on/off meaning).
float readNormalised (const XmlElement& xml, StringRef name)
{
    const auto value = withBoundedExponent (xml.getStringAttribute (name)).getDoubleValue();

    if (std::isnan (value))
        return 0.0f;

    return (float) jlimit (0.0, 1.0, value);
}

// The leading decimal integer of a text, as the framework reads it (white space, an optional
// minus, digits; 0 when there are none), but saturated to the int range: the framework's own
// conversion overflows on the most negative value.
int readLeadingInt (const String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    constexpr int64 limit = (int64) std::numeric_limits<int>::max() + 1;
    int64 magnitude = 0;

    while (p.isDigit())
        magnitude = jmin (limit, magnitude * 10 + (int64) (p.getAndAdvance() - '0'));

    return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(),
                         negative ? -magnitude : magnitude);
}

bool isPresetFileName (const File& file) { return file.getFileName().toUpperCase().endsWith (".XML"); }

// True when a folder between `root` (not included) and `folder` (included) is a symbolic link:
// writing there would land somewhere else than the path says.
bool leadsThroughLink (const File& root, const File& folder)
{
    for (auto f = folder; f != root && f.isAChildOf (root); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return true;

    return false;
}

// One file entry, complete or not at all: a preset of the same path is either the old one or the
// whole new one.
bool writeEntry (ZipFile& archive, int index, const File& target)
{
    std::unique_ptr<InputStream> in (archive.createStreamForEntry (index));

    if (in == nullptr || target.getParentDirectory().createDirectory().failed())
        return false;

    MemoryBlock content;
    in->readIntoMemoryBlock (content);
    return replaceFileContent (target, content.getData(), content.getSize());
}

// Unpacks in archive order and stops at the first entry that cannot be placed or written. An
// entry that would land outside the folder, pass through a linked folder or make a link of its
// own is such an entry: nothing of it is written, and nothing is deleted for it.
void unpackPresets (ZipFile& archive, const File& folder)
{
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        const auto path = entry->filename.replaceCharacter ('\\', '/');

        if (path.isEmpty())
            continue;

        const auto target = folder.getChildFile (path);

        if (! target.isAChildOf (folder) || entry->isSymbolicLink
            || leadsThroughLink (folder, target.getParentDirectory()))
            return;

        if (path.endsWithChar ('/'))
        {
            if (target.createDirectory().failed())
                return;

            continue;
        }

        if (! writeEntry (archive, i, target))
            return;

        target.setCreationTime (entry->fileTime);
        target.setLastModificationTime (entry->fileTime);
        target.setLastAccessTime (entry->fileTime);
    }
}
} // namespace

XmlElement Lumora318AudioProcessor::getStateAsXml (bool isSavingToPresetFile)
{
    std::cerr << "Calling Processor: getStateAsXml - isSavingToPresetFile? " << flagText (isSavingToPresetFile)
              << std::endl;

    XmlElement xml (stateTag);
    xml.setAttribute ("pluginVersion", versionText);
    xml.setAttribute ("presetName", presetName);

    for (auto* parameter : getParameters())
        xml.setAttribute (parameter->getName (parameterNameLength), (double) parameter->getValue());

    if (normalisedValue (*isPresetB) >= 0.5f)
    {
        std::cerr << "Saving Preset B ValueTree" << std::endl;
        presetTreeB = ValueTree::fromXml (xml);
    }
    else
    {
        std::cerr << "Saving Preset A ValueTree" << std::endl;
        presetTreeA = ValueTree::fromXml (xml);
    }

    return xml;
}

void Lumora318AudioProcessor::loadStateFromXml (XmlElement* xml, bool isLoadingFromPresetFile)
{
    std::cerr << "Calling Processor: getStateAsXml - isLoadingFromPresetFile? " << flagText (isLoadingFromPresetFile)
              << std::endl;

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTag))
        return;

    // A parameter the document does not mention keeps its value.
    for (auto* parameter : getParameters())
    {
        const auto name = parameter->getName (parameterNameLength);

        if (xml->hasAttribute (name))
            parameter->setValue (readNormalised (*xml, name));
    }

    presetName = normalisedValue (*masterPresetLoaded) >= 0.5f ? xml->getStringAttribute ("presetName") : String();

    // isPresetB is never in a document, so this is the slot that was current before the call.
    if (normalisedValue (*isPresetB) >= 0.5f)
        presetTreeB = ValueTree::fromXml (*xml);
    else
        presetTreeA = ValueTree::fromXml (*xml);

    reset();
}

void Lumora318AudioProcessor::getStateInformation (MemoryBlock& destData)
{
    copyXmlToBinary (getStateAsXml (false), destData);
}

void Lumora318AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The framework's binary XML block: magic, length, text. Unpacked here rather than by the
    // framework so that the text passes our own parsing guard before the framework's parser.
    std::unique_ptr<XmlElement> xml;

    if (data != nullptr && sizeInBytes > 8 && ByteOrder::littleEndianInt (data) == 0x21324356)
    {
        const auto length = (int) ByteOrder::littleEndianInt (addBytesToPointer (data, 4));

        if (length > 0)
            xml = parseXmlDocument (String::fromUTF8 (static_cast<const char*> (data) + 8, jmin (sizeInBytes - 8, length)));
    }

    loadStateFromXml (xml.get(), false);
}

void Lumora318AudioProcessor::createPluginPrefsFolder()
{
    pluginFolder = File::getSpecialLocation (File::userMusicDirectory)
                       .getChildFile ("Audio Music Apps")
                       .getChildFile ("Plug-In Settings")
                       .getChildFile ("Tirvel")
                       .getChildFile ("Lumora MX-318");

    if (! pluginFolder.hasWriteAccess())
    {
        fileErrorText << "Disk permissions failure - will not be able to save preferences or presets.\r";
        return;
    }

    // Something else than a folder at that path counts as a folder we cannot create.
    if (! pluginFolder.isDirectory() && pluginFolder.createDirectory().failed())
    {
        fileErrorText << "Failed to access or create plugin specific subfolder.\r";
        return;
    }

   #if LUMORA_HAS_BINARY_DATA
    installFactoryPresets (BinaryData::presets_zip, (size_t) BinaryData::presets_zipSize, pluginFolder);
   #endif

    prefsFolder = pluginFolder.getParentDirectory().getChildFile ("Preferences");

    if (! prefsFolder.isDirectory() && prefsFolder.createDirectory().failed())
    {
        fileErrorText << "Failed to access or create plugin preferences path.\r";
        return;
    }

    prefsFile = prefsFolder.getChildFile ("lumora318_prefs.xml");

    if (! prefsFile.exists())
    {
        savePrefs();
        return;
    }

    const auto prefs = parseXmlDocument (prefsFile.loadFileAsString());

    if (prefs == nullptr || ! prefs->getTagName().equalsIgnoreCase (prefsTag))
        return;

    auto readOrDefault = [&prefs] (const char* name, float missing)
    { return prefs->hasAttribute (name) ? readNormalised (*prefs, name) : missing; };

    oversamplingOnline->setValueNotifyingHost (readOrDefault ("oversamplingOnline", normalisedDefault (*oversamplingOnline)));
    oversamplingOffline->setValueNotifyingHost (readOrDefault ("oversamplingOffline", normalisedDefault (*oversamplingOffline)));
    showTooltips->setValueNotifyingHost (readOrDefault ("showTooltips", normalisedDefault (*showTooltips) != 0.0f ? 1.0f : 0.0f));

    if (prefs->hasAttribute ("uiWidth"))
        uiWidth = readLeadingInt (prefs->getStringAttribute ("uiWidth"));

    if (prefs->hasAttribute ("uiHeight"))
        uiHeight = readLeadingInt (prefs->getStringAttribute ("uiHeight"));
}

void Lumora318AudioProcessor::savePrefs()
{
    XmlElement prefs (prefsTag);
    prefs.setAttribute ("pluginVersion", versionText);
    prefs.setAttribute ("oversamplingOnline", (double) normalisedValue (*oversamplingOnline));
    prefs.setAttribute ("oversamplingOffline", (double) normalisedValue (*oversamplingOffline));
    prefs.setAttribute ("showTooltips", normalisedValue (*showTooltips) >= 0.5f ? 1 : 0);
    prefs.setAttribute ("uiWidth", uiWidth);
    prefs.setAttribute ("uiHeight", uiHeight);

    // An empty prefsFile (a folder step failed) has no write access either.
    if (prefsFile.hasWriteAccess())
        writeXmlDocument (prefs, prefsFile);
}

bool Lumora318AudioProcessor::writeXmlDocument (const XmlElement& xml, const File& file)
{
    // Declaration, an empty line, attributes wrapped past 60 characters, CR LF line ends.
    XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;

    MemoryOutputStream text;
    xml.writeTo (text, format);
    return replaceFileContent (file, text.getData(), text.getDataSize());
}

std::unique_ptr<XmlElement> Lumora318AudioProcessor::parseXmlDocument (const String& text)
{
    // Our documents are a declaration and one element in UTF-8. The framework's parser has corners
    // that a damaged or hostile text can reach: it steps over a multi-byte character without
    // looking, so a broken one before the end runs past the text; it descends one call per nested
    // element, so a deep enough nesting exhausts a host thread's stack; it expands entities from a
    // DTD without a bound; and it loops forever on a processing instruction followed by text
    // inside an element. Texts that cannot be one of our documents in those ways are refused
    // before the parser (or any other text operation) sees them.
    const auto* raw = text.toRawUTF8();

    if (! CharPointer_UTF8::isValidString (raw, (int) std::strlen (raw)))
        return {};

    constexpr int maxMarkup = 64;

    const auto trimmed = text.trimStart();
    const auto afterDeclaration = trimmed.startsWith ("<?xml") ? trimmed.fromFirstOccurrenceOf ("?>", false, false)
                                                               : trimmed;

    if (afterDeclaration.contains ("<?") || afterDeclaration.contains ("<!DOCTYPE"))
        return {};

    int markup = 0;

    for (auto p = afterDeclaration.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && ++markup > maxMarkup)
            return {};

    return parseXML (text);
}

void Lumora318AudioProcessor::installFactoryPresets (const void* archiveData, size_t archiveSize, const File& folder)
{
    // One preset at the top of the folder means the user has taken it over.
    for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFiles))
        if (isPresetFileName (entry.getFile()))
            return;

    // Complete before it is opened, or not unpacked at all.
    const auto archiveFile = folder.getChildFile ("presets.zip");

    if (replaceFileContent (archiveFile, archiveData, archiveSize))
    {
        ZipFile archive (archiveFile);
        unpackPresets (archive, folder);
    }

    archiveFile.deleteFile();
}

//==============================================================================
AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Lumora318AudioProcessor();
}
