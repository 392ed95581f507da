// The editor's preset browser and A/B slots: the preset name with its "* " marker, the menu,
// loading, saving and stepping through preset files, and switching and copying the two slots.
//
// The slot trees, presetName and presetFilePath are shared with a host that may save or restore
// the state on another thread, so they are touched only under the processor's state lock. The
// lock is never held while the host is told of a parameter change: a host may take a lock of its
// own there that its state-saving thread holds while it waits for ours.

#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <iostream>

using namespace juce;

namespace
{
const Identifier modifiedProperty ("masterPresetModified");

String withMarker (const String& text) { return text.startsWith ("*") ? text : "* " + text; }

// The registered parameters' normalised values.
std::vector<float> valuesOf (AudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

// Applying a document sets the parameters silently, which suits a host restoring its own state.
// A load the user asked for in the editor must reach the host too, or it goes on showing, and
// automating from, the values from before.
void tellHostWhatChanged (AudioProcessor& processor, const std::vector<float>& before)
{
    const auto& parameters = processor.getParameters();

    for (size_t i = 0; i < before.size() && i < (size_t) parameters.size(); ++i)
    {
        auto* parameter = parameters[(int) i];

        if (const auto value = parameter->getValue(); value != before[i])
            parameter->setValueNotifyingHost (value);
    }
}

// Full paths compared ignoring case: both in upper case, then by code point. Paths that differ
// only in case follow their exact spelling, so that their order never depends on the order the
// file system lists them in.
void sortByPathIgnoringCase (Array<File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const File& a, const File& b)
               {
                   const auto& pathA = a.getFullPathName();
                   const auto& pathB = b.getFullPathName();
                   const auto ignoringCase = pathA.toUpperCase().compare (pathB.toUpperCase());
                   return ignoringCase != 0 ? ignoringCase < 0 : pathA.compare (pathB) < 0;
               });
}

bool samePathIgnoringCase (const File& a, const File& b)
{
    return a.getFullPathName().toUpperCase() == b.getFullPathName().toUpperCase();
}

bool hasItems (const PopupMenu& menu)
{
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            return true;

    return false;
}

void collectPresetFiles (const File& folder, Array<File>& found)
{
    for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFilesAndDirectories))
    {
        const auto file = entry.getFile();

        if (entry.isDirectory())
        {
            if (! file.isSymbolicLink())
                collectPresetFiles (file, found);
        }
        else if (Lumora318AudioProcessor::isPresetFileName (file))
        {
            found.add (file);
        }
    }
}
} // namespace

//==============================================================================
Array<File> Lumora318AudioProcessorEditor::findPresetFiles (const File& folder)
{
    Array<File> found;

    if (folder.isDirectory())
        collectPresetFiles (folder, found);

    sortByPathIgnoringCase (found);
    return found;
}

void Lumora318AudioProcessorEditor::populatePresetBrowser()
{
    presetFileList = findPresetFiles (audioProcessor.pluginFolder);

    refreshUIState();

    std::cerr << "Calling Editor: populatePresetBrowser" << std::endl;

    String name;
    var modified;
    const bool slotB = audioProcessor.isPresetB->get();

    {
        const ScopedLock lock (audioProcessor.stateLock);
        name = audioProcessor.presetName;
        modified = audioProcessor.currentSlotTree()[modifiedProperty];
    }

    auto& presetSelect = *master->headbar->presetSelect;
    presetSelect.setButtonText (name.isEmpty() ? String ("Init") : name);

    std::cerr << "Calling Editor: populatePresetBrowser: get " << (slotB ? "presetB" : "presetA") << " is modified?"
              << modified.toString() << std::endl;

    if (Lumora318AudioProcessor::isFlagSet (modified))
        presetSelect.setButtonText (withMarker (presetSelect.getButtonText()));

    msSincePresetLoad = 0;
    msSinceEditorOpen = 0;
}

void Lumora318AudioProcessorEditor::setPresetModified()
{
    std::cerr << "Calling Editor: setPresetModified" << std::endl;

    // Once per load, and not while the editor or a freshly loaded preset is still settling.
    if (audioProcessor.masterPresetModified->get() || msSincePresetLoad < settleMs)
        return;

    audioProcessor.masterPresetModified->setValueNotifyingHost (1.0f);
    recordInSlot (audioProcessor.isPresetB->get(), modifiedProperty, true);

    auto& presetSelect = *master->headbar->presetSelect;
    presetSelect.setButtonText (withMarker (presetSelect.getButtonText()));

    refreshUIState();
}

//==============================================================================
void Lumora318AudioProcessorEditor::togglePresetAB (Button* button)
{
    if (! button->getToggleState())
    {
        refreshUIState();
        return;
    }

    const bool toB = button == master->headbar->presetB.get();
    std::unique_ptr<XmlElement> xml;
    bool modified = false;
    String name;
    const auto before = valuesOf (audioProcessor);

    {
        // The switch, the read and the load as one: a host saving in between would store the
        // settings being left into the slot being entered. (isPresetB is private: setting it
        // reaches no host.)
        const ScopedLock lock (audioProcessor.stateLock);
        audioProcessor.isPresetB->setValueNotifyingHost (toB ? 1.0f : 0.0f);

        const auto& target = audioProcessor.currentSlotTree();
        xml = target.createXml();
        modified = Lumora318AudioProcessor::isFlagSet (target[modifiedProperty]);

        if (xml != nullptr)
        {
            // The slot being left keeps what was recorded into it while it was current.
            audioProcessor.loadStateFromXml (xml.get(), false);
            name = xml->getStringAttribute ("presetName");
            audioProcessor.presetName = name;
        }
    }

    auto& presetSelect = *master->headbar->presetSelect;

    if (xml == nullptr)
    {
        std::cerr << "Preset A XML is null" << std::endl;
        presetSelect.setButtonText ("Init");
        refreshUIState();
        return;
    }

    tellHostWhatChanged (audioProcessor, before);

    auto text = audioProcessor.masterPresetLoaded->get() ? name : String ("Init");

    if (modified)
    {
        text = withMarker (text);
    }
    else if (text.startsWith ("* "))
    {
        std::cerr << "Calling Editor: preset star check in togglePresetAB()" << std::endl;
        text = text.trimCharactersAtStart ("* ");
    }

    presetSelect.setButtonText (text);
    repaint();

    refreshUIState();
}

void Lumora318AudioProcessorEditor::copyPresetToOtherSlot()
{
    const ScopedLock lock (audioProcessor.stateLock);
    auto& p = audioProcessor;

    if (p.isPresetB->get())
    {
        undoManagerA.beginNewTransaction();
        p.presetTreeA.copyPropertiesFrom (p.presetTreeB, &undoManagerA);
        p.presetFilePath[0] = p.presetFilePath[1];
    }
    else
    {
        undoManagerB.beginNewTransaction();
        p.presetTreeB.copyPropertiesFrom (p.presetTreeA, &undoManagerB);
        p.presetFilePath[1] = p.presetFilePath[0];
    }
}

//==============================================================================
void Lumora318AudioProcessorEditor::stepPreset (bool forward)
{
    File current;

    {
        const ScopedLock lock (audioProcessor.stateLock);
        current = audioProcessor.currentSlotFile();
    }

    // The file itself where the list holds it; else the first that differs from it only in case.
    int found = presetFileList.indexOf (current);

    for (int i = 0; found < 0 && i < presetFileList.size(); ++i)
        if (samePathIgnoringCase (presetFileList.getReference (i), current))
            found = i;

    // No wrap-around; from a file outside the list, forward starts at the first.
    File target;

    if (forward)
        target = found >= 0 ? presetFileList[found + 1] : presetFileList[0];
    else if (found > 0)
        target = presetFileList[found - 1];

    // A file gone since the list was made is reported like any other that cannot be loaded, and
    // the next press steps past it.
    if (target != File())
        loadPreset (target);
}

void Lumora318AudioProcessorEditor::loadPreset (File file)
{
    std::cerr << "Calling Editor: loadPreset" << std::endl;

    const auto name = file.getFileNameWithoutExtension();
    String whyNot;
    auto xml = Lumora318AudioProcessor::readXmlDocument (file, &whyNot);

    if (xml != nullptr && ! Lumora318AudioProcessor::isStateDocument (*xml))
    {
        xml = nullptr;
        whyNot = "The file is not a preset of this plug-in";
    }

    if (xml == nullptr)
    {
        // Nothing was loaded, so nothing may say it was: the name, its marker, the flags, the
        // parameters and the slots stay as they were. Only the slot's file moves on to this one,
        // so that the arrows step past it.
        showMessageBox ("Lumora MX-318 - Preset Not Loaded",
                        "The preset could not be loaded from\n" + file.getFullPathName() + "\n\n" + whyNot + ".");
    }
    else
    {
        const auto before = valuesOf (audioProcessor);
        audioProcessor.loadStateFromXml (xml.get(), true);
        tellHostWhatChanged (audioProcessor, before);

        audioProcessor.masterPresetLoaded->setValueNotifyingHost (1.0f);

        {
            const ScopedLock lock (audioProcessor.stateLock);
            audioProcessor.presetName = name;
        }

        audioProcessor.masterPresetModified->setValueNotifyingHost (0.0f);
        msSincePresetLoad = 0;
        master->headbar->presetSelect->setButtonText (name);
    }

    {
        const ScopedLock lock (audioProcessor.stateLock);
        audioProcessor.currentSlotFile() = file;
    }

    refreshUIState();
}

//==============================================================================
PopupMenu Lumora318AudioProcessorEditor::createMenuFromDirectory (const String& path, int depth)
{
    PopupMenu menu;
    SafePointer<Lumora318AudioProcessorEditor> editor (this);

    Array<File> entries;
    const File folder (path);

    if (folder.isDirectory())
        for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFilesAndDirectories))
            entries.add (entry.getFile());

    // Folders and files interleaved, in one order.
    sortByPathIgnoringCase (entries);

    if (depth == 1)
    {
        menu.addItem ("Save...",
                      [editor]
                      {
                          if (editor != nullptr)
                              editor->savePresetMenuAction();
                      });
        menu.addSeparator();
    }

    for (const auto& entry : entries)
    {
        if (! entry.exists())
            continue;

        // Three levels of sub-menus; deeper presets are reached with the arrows only.
        if (entry.isDirectory() && depth <= 3)
        {
            auto folderMenu = createMenuFromDirectory (entry.getFullPathName(), depth + 1);

            if (hasItems (folderMenu))
                menu.addSubMenu (entry.getFileNameWithoutExtension(), folderMenu, true);
        }
        else if (Lumora318AudioProcessor::isPresetFileName (entry))
        {
            menu.addItem (entry.getFileNameWithoutExtension(),
                          [editor, entry]
                          {
                              if (editor != nullptr)
                                  editor->loadPresetMenuAction (entry);
                          });
        }
    }

    return menu;
}

void Lumora318AudioProcessorEditor::showPresetMenu()
{
    auto* presetSelect = master->headbar->presetSelect.get();

    // Built afresh from the folder on every click.
    createMenuFromDirectory (audioProcessor.pluginFolder.getFullPathName(), 1)
        .showMenuAsync (PopupMenu::Options().withTargetComponent (presetSelect));
}

void Lumora318AudioProcessorEditor::loadPresetMenuAction (const File& file)
{
    loadPreset (file);
    refreshUIState();
}

void Lumora318AudioProcessorEditor::savePresetMenuAction()
{
    String name;

    {
        const ScopedLock lock (audioProcessor.stateLock);
        name = audioProcessor.presetName;
    }

    const auto& folder = audioProcessor.pluginFolder;
    const auto start = audioProcessor.masterPresetLoaded->get() ? folder.getChildFile (name + ".xml") : folder;

    SafePointer<Lumora318AudioProcessorEditor> editor (this);
    askForPresetFile (start,
                      [editor] (const File& chosen)
                      {
                          if (editor != nullptr && chosen != File())
                              editor->savePresetAs (chosen);
                      });
}

void Lumora318AudioProcessorEditor::launchPresetFileChooser (const File& start,
                                                             std::function<void (const File&)> chosen)
{
    // Asynchronous: the dialog closes into the callback, with no message loop nested in ours.
    fileChooser = std::make_unique<FileChooser> ("Save preset to the desired location...", start, "*.xml", true);
    fileChooser->launchAsync (FileBrowserComponent::saveMode | FileBrowserComponent::canSelectFiles
                                  | FileBrowserComponent::warnAboutOverwriting,
                              [chosen] (const FileChooser& chooser) { chosen (chooser.getResult()); });
}

void Lumora318AudioProcessorEditor::savePresetAs (const File& chosen)
{
    const auto file = chosen.withFileExtension ("xml");

    // The dialog asked before replacing the file it returned, but a name whose last dot is not
    // the extension's ("Vocal v1.2") turns into another file ("Vocal v1.xml"), which may hold a
    // preset of its own.
    if (file != chosen && file.existsAsFile())
    {
        SafePointer<Lumora318AudioProcessorEditor> editor (this);
        showMessageBox ("Lumora MX-318 - Replace Preset?",
                        "A preset named \"" + file.getFileNameWithoutExtension() + "\" already exists in\n"
                            + file.getParentDirectory().getFullPathName() + "\n\nReplace it?",
                        { "Replace", "Cancel" },
                        [editor, file] (int result)
                        {
                            if (editor != nullptr && result == 1)
                                editor->writePresetFile (file);
                        });
        return;
    }

    writePresetFile (file);
}

void Lumora318AudioProcessorEditor::writePresetFile (const File& file)
{
    const auto name = file.getFileNameWithoutExtension();

    // The document as it will stand once saved: written first, so that a write that fails leaves
    // the name, the flags, the slot and its file as they were.
    auto document = audioProcessor.createStateDocument();
    document.setAttribute ("presetName", name);
    document.setAttribute ("masterPresetLoaded", 1.0);
    document.setAttribute ("masterPresetModified", 0.0);

    const auto written = Lumora318AudioProcessor::writeXmlDocument (document, file);

    if (written.failed())
    {
        showMessageBox ("Lumora MX-318 - Preset Not Saved", "The preset could not be saved as\n"
                                                                + file.getFullPathName() + "\n\n"
                                                                + written.getErrorMessage() + ".");
        return;
    }

    audioProcessor.masterPresetLoaded->setValueNotifyingHost (1.0f);
    audioProcessor.masterPresetModified->setValueNotifyingHost (0.0f);

    {
        // The saved document becomes the current slot, which now stands for that file.
        const ScopedLock lock (audioProcessor.stateLock);
        audioProcessor.presetName = name;
        audioProcessor.getStateAsXml (true);
        audioProcessor.currentSlotFile() = file;
    }

    master->headbar->presetSelect->setButtonText (name);
    presetFileList = findPresetFiles (audioProcessor.pluginFolder);
}
