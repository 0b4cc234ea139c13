<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AddFilesDialog</name>
    <message>
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversionBar</name>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reduces the resolution (never enlarges)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same folder as source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1 in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop converting (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert the files (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropPlaceholder</name>
    <message>
        <source>Drop audio and video files or folders here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subfolders are included.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FFmpegMissingBanner</name>
    <message>
        <source>ffmpeg not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install it from a terminal: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install ffmpeg with your distribution&apos;s package manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message>
        <source>→ %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyzing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already converted → %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileListView</name>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileRowDelegate</name>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files or folders (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the converted files from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Converted File in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Original in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source> · %n companion file(s) copied</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n note(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Choose the Output Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the Folder That Holds ffmpeg and ffprobe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsErrorBanner</name>
    <message>
        <source>Your choices still apply until Pelorin quits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No working VA-API encoder was found: video is encoded in software.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H.264 and HEVC are encoded by the graphics chip: much faster, with slightly larger files at the same quality.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware acceleration (VA-API)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep subfolders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With a custom destination folder, recreates the structure of the added folders.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play a sound when finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install updates automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates download in the background and install when you quit the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffmpeg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Automatic Detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built into the app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading version %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 is ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installing version %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This build cannot update itself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the source&apos;s dates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each converted file gets the modification date of the file it was made from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file whose converted file is already there, at least as new, is not converted again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy covers, lyrics and cue sheets into kept subfolders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover images, .lrc and .cue files beside the music are copied too; a cue sheet then names the converted files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates come from your system&apos;s package manager.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This build cannot update itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Pelorin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Converts audio and video files in batches with ffmpeg.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you quit now, running conversions will stop and incomplete files will be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message>
        <source>Zero KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Queued</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Restart Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorin %1 is ready and will install when you quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelorin %1 is ready to install.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
