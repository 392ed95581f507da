// The few declarations JUCE's VST3 wrapper needs to write and read the VST2-compatible state
// header when JUCE_VST3_CAN_REPLACE_VST2 is on. Written for this project from the layout the
// wrapper reads and writes: a 160-byte bank header followed by the opaque chunk.
// The wrapper includes this file inside its own namespace, so it declares types only.

#pragma once

struct fxBank
{
    int chunkMagic;     // 'CcnK'
    int byteSize;       // size of the rest of the bank, from fxMagic on
    int fxMagic;        // 'FBCh' for an opaque chunk
    int version;
    int fxID;           // the plug-in's unique identifier
    int fxVersion;
    int numPrograms;
    int currentProgram;
    char future[124];

    union
    {
        struct
        {
            int size;
            char chunk[1]; // the chunk follows the 160-byte header
        } data;
    } content;
};
