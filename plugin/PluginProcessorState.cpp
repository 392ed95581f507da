// The processor's state, presets and preferences: the state document and the host chunk, the
// guarded reader and the one writer of documents, the folders, the factory install and the
// preferences file.

#include "plugin/PluginProcessor.h"

#if LUMORA_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

#include <iostream>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace juce;

namespace
{
const char* const stateTag = "LUMORA318SETTINGS";
const char* const prefsTag = "Lumora318Prefs";
const char* const versionText = "1.0.1";

// Why a document was refused is shown only for preset files, so it is worded for a file.
const char* const notText = "The file is damaged: it holds bytes that are not UTF-8 text";

// Parameter names are their identifiers; this is only a bound long enough for every one of them.
constexpr int parameterNameLength = 1024;

const char* flagText (bool flag) { return flag ? "true" : "false"; }

// The parameter classes keep their normalised accessors private; the base class offers them.
float normalisedValue (const AudioProcessorParameter& parameter) { return parameter.getValue(); }
float normalisedDefault (const AudioProcessorParameter& parameter) { return parameter.getDefaultValue(); }

// Replaces `file` with exactly these bytes, or leaves it as it was and says why. The bytes go to a
// temporary file beside it, which then takes its place. The framework's file stream does not
// report a short write (a full disk, a quota) as an error, so the size on disk is checked before
// the swap.
Result replaceFileContent (const File& file, const void* data, size_t size)
{
    TemporaryFile temp (file);

    {
        FileOutputStream out (temp.getFile());

        if (! out.openedOk())
            return Result::fail ("cannot create a file in " + file.getParentDirectory().getFullPathName() + " ("
                                 + out.getStatus().getErrorMessage() + ")");

        out.write (data, size);
        out.flush();

        if (out.getStatus().failed())
            return Result::fail ("cannot write the file (" + out.getStatus().getErrorMessage() + ")");
    }

    if (temp.getFile().getSize() != (int64) size)
        return Result::fail ("the disk did not take the whole file");

    if (! temp.overwriteTargetFileWithTemporary())
        return Result::fail ("cannot replace " + file.getFullPathName());

    return Result::ok();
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
    return replaceFileContent (target, content.getData(), content.getSize()).wasOk();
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

// A plain file, or a link to one; not a folder, a named pipe, a device or a socket, which the
// framework's own test counts as files.
bool isRegularFile (const File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info;
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

// Stores why a document was refused, in words for the user, and refuses it.
std::unique_ptr<XmlElement> refused (String* whyNot, const String& reason)
{
    if (whyNot != nullptr)
        *whyNot = reason;

    return {};
}
} // namespace

bool Lumora318AudioProcessor::isSlotBCurrent() const { return normalisedValue (*isPresetB) >= 0.5f; }

ValueTree& Lumora318AudioProcessor::currentSlotTree() { return isSlotBCurrent() ? presetTreeB : presetTreeA; }

File& Lumora318AudioProcessor::currentSlotFile() { return presetFilePath[isSlotBCurrent() ? 1 : 0]; }

XmlElement Lumora318AudioProcessor::createStateDocument()
{
    const ScopedLock lock (stateLock);

    XmlElement xml (stateTag);
    xml.setAttribute ("pluginVersion", versionText);
    xml.setAttribute ("presetName", presetName);

    for (auto* parameter : getParameters())
        xml.setAttribute (parameter->getName (parameterNameLength), (double) parameter->getValue());

    return xml;
}

ValueTree Lumora318AudioProcessor::slotTreeFrom (const XmlElement& xml)
{
    // Every attribute as text, as written; of a name given twice, the first, which is the one a
    // document's reader applies. The framework's own conversion would also turn a value that
    // starts with "base64:" into binary data and take in child elements, which no document of
    // ours has but a damaged file may.
    ValueTree tree (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
        if (const Identifier name (xml.getAttributeName (i)); ! tree.hasProperty (name))
            tree.setProperty (name, xml.getAttributeValue (i), nullptr);

    return tree;
}

XmlElement Lumora318AudioProcessor::getStateAsXml (bool isSavingToPresetFile)
{
    std::cerr << "Calling Processor: getStateAsXml - isSavingToPresetFile? " << flagText (isSavingToPresetFile)
              << std::endl;

    const ScopedLock lock (stateLock);
    auto xml = createStateDocument();

    std::cerr << (isSlotBCurrent() ? "Saving Preset B ValueTree" : "Saving Preset A ValueTree") << std::endl;
    currentSlotTree() = slotTreeFrom (xml);

    return xml;
}

void Lumora318AudioProcessor::loadStateFromXml (XmlElement* xml, bool isLoadingFromPresetFile)
{
    std::cerr << "Calling Processor: getStateAsXml - isLoadingFromPresetFile? " << flagText (isLoadingFromPresetFile)
              << std::endl;

    if (xml == nullptr || ! isStateDocument (*xml))
        return;

    const ScopedLock lock (stateLock);

    // A parameter the document does not mention keeps its value.
    for (auto* parameter : getParameters())
    {
        const auto name = parameter->getName (parameterNameLength);

        if (xml->hasAttribute (name))
            parameter->setValue (readNormalised (*xml, name));
    }

    presetName = normalisedValue (*masterPresetLoaded) >= 0.5f ? xml->getStringAttribute ("presetName") : String();

    // isPresetB is never in a document, so this is the slot that was current before the call.
    currentSlotTree() = slotTreeFrom (*xml);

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
            xml = parseXmlDocument (addBytesToPointer (data, 8), (size_t) jmin (sizeInBytes - 8, length));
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

    const auto prefs = readXmlDocument (prefsFile);

    if (prefs == nullptr || ! prefs->getTagName().equalsIgnoreCase (prefsTag))
        return;

    auto readOrDefault = [&prefs] (const char* name, float missing)
    { return prefs->hasAttribute (name) ? readNormalised (*prefs, name) : missing; };

    oversamplingOnline->setValueNotifyingHost (
        readOrDefault ("oversamplingOnline", normalisedDefault (*oversamplingOnline)));
    oversamplingOffline->setValueNotifyingHost (
        readOrDefault ("oversamplingOffline", normalisedDefault (*oversamplingOffline)));
    showTooltips->setValueNotifyingHost (
        readOrDefault ("showTooltips", normalisedDefault (*showTooltips) != 0.0f ? 1.0f : 0.0f));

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

Result Lumora318AudioProcessor::writeXmlDocument (const XmlElement& xml, const File& file)
{
    // Declaration, an empty line, attributes wrapped past 60 characters, CR LF line ends.
    XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;

    MemoryOutputStream text;
    xml.writeTo (text, format);
    return replaceFileContent (file, text.getData(), text.getDataSize());
}

std::unique_ptr<XmlElement> Lumora318AudioProcessor::parseXmlDocument (const void* utf8, size_t size, String* whyNot)
{
    if (utf8 == nullptr || size == 0)
        return refused (whyNot, "The file is empty");

    if (size > (size_t) std::numeric_limits<int>::max())
        return refused (whyNot, "The file is too large to be a preset");

    // Checked before a text is made of them: the framework's text conversion itself steps over a
    // broken multi-byte character without looking.
    if (! CharPointer_UTF8::isValidString (static_cast<const char*> (utf8), (int) size))
        return refused (whyNot, notText);

    return parseXmlDocument (String::fromUTF8 (static_cast<const char*> (utf8), (int) size), whyNot);
}

std::unique_ptr<XmlElement> Lumora318AudioProcessor::readXmlDocument (const File& file, String* whyNot)
{
    // Ours are a few kilobytes; a file far beyond that is not one of them and is not read whole.
    constexpr int64 maxDocumentBytes = 1 << 20;
    const auto tooLarge = "The file is too large to be a preset (over 1 MiB)";

    if (! file.exists())
        return refused (whyNot, "The file no longer exists");

    // Checked before it is opened: opening a named pipe blocks until something writes to it, and
    // a device may never end.
    if (! isRegularFile (file))
        return refused (whyNot, "It is not a file");

    if (file.getSize() > maxDocumentBytes)
        return refused (whyNot, tooLarge);

    FileInputStream in (file);
    MemoryBlock bytes;

    if (in.openedOk())
        in.readIntoMemoryBlock (bytes, (ssize_t) maxDocumentBytes + 1);

    if (in.getStatus().failed())
        return refused (whyNot, "The file cannot be read (" + in.getStatus().getErrorMessage() + ")");

    // It may have grown since its size was asked.
    if ((int64) bytes.getSize() > maxDocumentBytes)
        return refused (whyNot, tooLarge);

    return parseXmlDocument (bytes.getData(), bytes.getSize(), whyNot);
}

std::unique_ptr<XmlElement> Lumora318AudioProcessor::parseXmlDocument (const String& text, String* whyNot)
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
        return refused (whyNot, notText);

    constexpr int maxMarkup = 64;

    // Some editors put a byte-order mark in front of the text; the document starts after it.
    const auto trimmed = (text.startsWithChar ((juce_wchar) 0xfeff) ? text.substring (1) : text).trimStart();
    const auto afterDeclaration =
        trimmed.startsWith ("<?xml") ? trimmed.fromFirstOccurrenceOf ("?>", false, false) : trimmed;

    if (afterDeclaration.contains ("<?") || afterDeclaration.contains ("<!DOCTYPE"))
        return refused (whyNot, "The file is not a preset of this plug-in: it holds a document type or a processing "
                                "instruction");

    // The framework's parser also returns an element whose text ends before the element is
    // closed, with whatever attributes it read up to there: a file cut short would apply half.
    if (! afterDeclaration.trimEnd().endsWithChar ('>'))
        return refused (whyNot, "The file is damaged: it ends early");

    int markup = 0;

    for (auto p = afterDeclaration.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && ++markup > maxMarkup)
            return refused (whyNot, "The file is not a preset of this plug-in: it holds far more elements than a "
                                    "preset");

    // The framework's parser stops reading a start tag at a value that is not in straight quotes
    // (a=0.5, or typographic quotes) and returns the element with the attributes read so far, as
    // if nothing were wrong. Parsed as the first child of an element of ours that ends with a mark,
    // the document shows whether it was read to its end: whatever was left unread follows it as
    // text or further elements, or closes ours before the mark.
    const String endMark ("lumora-end-of-document");
    const auto wrapper = parseXML ("<lumora-document>" + afterDeclaration + "<" + endMark + "/></lumora-document>");

    if (wrapper == nullptr || wrapper->getNumChildElements() != 2 || wrapper->getChildElement (0)->isTextElement()
        || ! wrapper->getChildElement (1)->hasTagName (endMark))
        return refused (whyNot, "The file is damaged: it is not well-formed XML");

    auto* document = wrapper->getChildElement (0);
    wrapper->removeChildElement (document, false);
    return std::unique_ptr<XmlElement> (document);
}

bool Lumora318AudioProcessor::isStateDocument (const XmlElement& xml)
{
    return xml.getTagName().equalsIgnoreCase (stateTag);
}

bool Lumora318AudioProcessor::isPresetFileName (const File& file)
{
    return file.getFileName().toUpperCase().endsWith (".XML");
}

bool Lumora318AudioProcessor::isFlagSet (const var& value)
{
    if (! value.isString())
        return (bool) value;

    const auto text = value.toString();
    return readLeadingInt (text) != 0 || text.trim().equalsIgnoreCase ("true") || text.trim().equalsIgnoreCase ("yes");
}

void Lumora318AudioProcessor::installFactoryPresets (const void* archiveData, size_t archiveSize, const File& folder)
{
    // One preset at the top of the folder means the user has taken it over.
    for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFiles))
        if (isPresetFileName (entry.getFile()))
            return;

    // Complete before it is opened, or not unpacked at all.
    const auto archiveFile = folder.getChildFile ("presets.zip");

    if (replaceFileContent (archiveFile, archiveData, archiveSize).wasOk())
    {
        ZipFile archive (archiveFile);
        unpackPresets (archive, folder);
    }

    archiveFile.deleteFile();
}
