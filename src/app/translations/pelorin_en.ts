<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BatchStatusText</name>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n converted</numerusform>
            <numerusform>%n converted</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n failed</numerusform>
            <numerusform>%n failed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConversionBar</name>
    <message numerus="yes">
        <source>%1 of %n file(s) cannot be converted to %2</source>
        <translation>
            <numerusform>%1 of %n file cannot be converted to %2</numerusform>
            <numerusform>%1 of %n files cannot be converted to %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n companion file(s) copied</source>
        <translation>
            <numerusform> · %n companion file copied</numerusform>
            <numerusform> · %n companion files copied</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n note(s)</source>
        <translation>
            <numerusform> · %n note</numerusform>
            <numerusform> · %n notes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MediaProbe</name>
    <message numerus="yes">
        <source>The analysis gave no answer for %1 seconds and was stopped</source>
        <translation>
            <numerusform>The analysis gave no answer for %1 second and was stopped</numerusform>
            <numerusform>The analysis gave no answer for %1 seconds and was stopped</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MediaSummary</name>
    <message numerus="yes">
        <source>%n channels</source>
        <translation>
            <numerusform>%n channel</numerusform>
            <numerusform>%n channels</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProcessRunner</name>
    <message numerus="yes">
        <source>No output for %1 seconds: the program was stopped</source>
        <translation>
            <numerusform>No output for %1 second: the program was stopped</numerusform>
            <numerusform>No output for %1 seconds: the program was stopped</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecoveredOutputsBanner</name>
    <message numerus="yes">
        <source>%n files converted before Pelorin stopped were finished.</source>
        <translation>
            <numerusform>%n file converted before Pelorin stopped was finished.</numerusform>
            <numerusform>%n files converted before Pelorin stopped were finished.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SkippedFilesBanner</name>
    <message numerus="yes">
        <source>%n files from the added folders were skipped: they are not audio or video files.</source>
        <translation>
            <numerusform>%n file from the added folders was skipped: it is not an audio or video file.</numerusform>
            <numerusform>%n files from the added folders were skipped: they are not audio or video files.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n addresses were not added: Pelorin converts files on this computer.</source>
        <translation>
            <numerusform>%n address was not added: Pelorin converts files on this computer.</numerusform>
            <numerusform>%n addresses were not added: Pelorin converts files on this computer.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders could not be read.</source>
        <translation>
            <numerusform>%n folder could not be read.</numerusform>
            <numerusform>%n folders could not be read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>%n file could not be read.</numerusform>
            <numerusform>%n files could not be read.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders were not searched: the converted files go there.</source>
        <translation>
            <numerusform>%n folder was not searched: the converted files go there.</numerusform>
            <numerusform>%n folders were not searched: the converted files go there.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlists were skipped: add the files they list instead.</source>
        <translation>
            <numerusform>%n playlist was skipped: add the files it lists instead.</numerusform>
            <numerusform>%n playlists were skipped: add the files they list instead.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cue sheets could not be read.</source>
        <translation>
            <numerusform>%n cue sheet could not be read.</numerusform>
            <numerusform>%n cue sheets could not be read.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UpdateArchive</name>
    <message numerus="yes">
        <source>more than %1 entries</source>
        <translation>
            <numerusform>more than %1 entry</numerusform>
            <numerusform>more than %1 entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>more than %1 bytes unpacked</source>
        <translation>
            <numerusform>more than %1 byte unpacked</numerusform>
            <numerusform>more than %1 bytes unpacked</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message numerus="yes">
        <source>The update server is not responding: no complete answer within %1 seconds</source>
        <translation>
            <numerusform>The update server is not responding: no complete answer within %1 second</numerusform>
            <numerusform>The update server is not responding: no complete answer within %1 seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Could not download the update: the update server is too slow (less than %1 bytes a second over %2 seconds)</source>
        <translation>
            <numerusform>Could not download the update: the update server is too slow (less than %1 bytes a second over %2 second)</numerusform>
            <numerusform>Could not download the update: the update server is too slow (less than %1 bytes a second over %2 seconds)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WindowQuestions</name>
    <message numerus="yes">
        <source>Clear the list and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Clear the list and stop %n conversion?</numerusform>
            <numerusform>Clear the list and stop %n conversions?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Remove the files and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Remove the files and stop %n conversion?</numerusform>
            <numerusform>Remove the files and stop %n conversions?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert all %n again as %1?</source>
        <translation>
            <numerusform>Convert the file again as %1?</numerusform>
            <numerusform>Convert all %n again as %1?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n of the converted files again as %1?</source>
        <translation>
            <numerusform>Convert %n of the converted files again as %1?</numerusform>
            <numerusform>Convert %n of the converted files again as %1?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed file(s) will be tried again too.</source>
        <translation>
            <numerusform>%n failed file will be tried again too.</numerusform>
            <numerusform>%n failed files will be tried again too.</numerusform>
        </translation>
    </message>
</context>
</TS>
