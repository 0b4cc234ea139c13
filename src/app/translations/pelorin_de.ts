<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AddFilesDialog</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Audio and video files (%1)</source>
        <translation>Audio- und Videodateien (%1)</translation>
    </message>
    <message>
        <source>Audio files (%1)</source>
        <translation>Audiodateien (%1)</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>Videodateien (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Choose audio and video files or folders to convert</source>
        <translation>Audio- und Videodateien oder Ordner zum Umwandeln auswählen</translation>
    </message>
</context>
<context>
    <name>AlbumGain</name>
    <message>
        <source>The album values of %1 cover %2 of its %3 files: the others were not converted.</source>
        <translation>Die Albumwerte von %1 umfassen %2 seiner %3 Dateien: die übrigen wurden nicht umgewandelt.</translation>
    </message>
</context>
<context>
    <name>AppPanels</name>
    <message>
        <source>No ffmpeg in This Folder</source>
        <translation>Kein ffmpeg in diesem Ordner</translation>
    </message>
    <message>
        <source>%1 does not hold both ffmpeg and ffprobe. Choose the folder that holds them; until then the tools in use stay.</source>
        <translation>%1 enthält nicht sowohl ffmpeg als auch ffprobe. Wählen Sie den Ordner, der beide enthält; bis dahin bleiben die bisherigen Programme in Gebrauch.</translation>
    </message>
    <message>
        <source>Folder for the converted files</source>
        <translation>Ordner für die umgewandelten Dateien</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Select the ffmpeg executable or the folder containing ffmpeg and ffprobe</source>
        <translation>Das Programm ffmpeg oder den Ordner mit ffmpeg und ffprobe auswählen</translation>
    </message>
</context>
<context>
    <name>AudioChannels</name>
    <message>
        <source>Original channels</source>
        <translation>Ursprüngliche Kanäle</translation>
    </message>
</context>
<context>
    <name>AudioSampleRate</name>
    <message>
        <source>Original sample rate</source>
        <translation>Ursprüngliche Abtastrate</translation>
    </message>
    <message>
        <source>44.1 kHz</source>
        <translation>44,1 kHz</translation>
    </message>
</context>
<context>
    <name>BatchEffects</name>
    <message>
        <source>Converting audio and video files</source>
        <translation>Audio- und Videodateien werden umgewandelt</translation>
    </message>
</context>
<context>
    <name>BatchStatusText</name>
    <message>
        <source>Stopping…</source>
        <translation>Wird angehalten …</translation>
    </message>
    <message>
        <source>Paused: %1 of %2</source>
        <translation>Pausiert: %1 von %2</translation>
    </message>
    <message>
        <source>Converting: %1 of %2</source>
        <translation>Umwandlung: %1 von %2</translation>
    </message>
    <message>
        <source>Paused: %1 of %2 converted</source>
        <translation>Pausiert: %1 von %2 umgewandelt</translation>
    </message>
    <message>
        <source>Converting %1 of %2</source>
        <translation>Umwandlung %1 von %2</translation>
    </message>
    <message>
        <source>%1, about %2 left</source>
        <translation>%1, noch etwa %2</translation>
    </message>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n umgewandelt</numerusform>
            <numerusform>%n umgewandelt</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Umwandlung mit Fehlern beendet</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Umwandlung beendet</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Fehlgeschlagene zeigen</translation>
    </message>
</context>
<context>
    <name>BundleReplacement</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>Could not replace %1: %2</source>
        <translation>%1 konnte nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>Another copy of Pelorin is installing an update</source>
        <translation>Eine andere Pelorin-Kopie installiert gerade ein Update</translation>
    </message>
</context>
<context>
    <name>BundleSeal</name>
    <message>
        <source>The bundle folder</source>
        <translation>Der Programmordner</translation>
    </message>
    <message>
        <source>%1 has the set-uid or set-gid bit</source>
        <translation>%1 hat das Set-UID- oder Set-GID-Bit</translation>
    </message>
    <message>
        <source>%1 can be written by anyone</source>
        <translation>%1 ist für alle beschreibbar</translation>
    </message>
    <message>
        <source>%1 has another hard link</source>
        <translation>%1 hat einen weiteren harten Link</translation>
    </message>
    <message>
        <source>%1 is not a folder that can be read: %2</source>
        <translation>%1 ist kein lesbarer Ordner: %2</translation>
    </message>
    <message>
        <source>Could not examine %1: %2</source>
        <translation>%1 konnte nicht untersucht werden: %2</translation>
    </message>
    <message>
        <source>Could not list %1: %2</source>
        <translation>Der Inhalt von %1 konnte nicht aufgelistet werden: %2</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 ist zu groß</translation>
    </message>
    <message>
        <source>%1 is nested too deeply</source>
        <translation>%1 ist zu tief verschachtelt</translation>
    </message>
    <message>
        <source>The link %1 leads out of the bundle or round in a circle</source>
        <translation>Die Verknüpfung %1 führt aus dem Programmordner hinaus oder im Kreis</translation>
    </message>
    <message>
        <source>%1 changed while it was being read</source>
        <translation>%1 hat sich während des Lesens geändert</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>%1 konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Could not read the link %1: %2</source>
        <translation>Die Verknüpfung %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The link %1 points to an absolute path</source>
        <translation>Die Verknüpfung %1 zeigt auf einen absoluten Pfad</translation>
    </message>
    <message>
        <source>%1 is neither a file, a folder nor a link</source>
        <translation>%1 ist weder Datei noch Ordner noch Verknüpfung</translation>
    </message>
    <message>
        <source>%1 is not an application bundle: it has no Contents folder</source>
        <translation>%1 ist kein Programmordner: Der Ordner Contents fehlt</translation>
    </message>
    <message>
        <source>%1 is not part of the seal</source>
        <translation>%1 gehört nicht zum Siegel</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>The seal is incomplete</source>
        <translation>Das Siegel ist unvollständig</translation>
    </message>
    <message>
        <source>Could not open %1</source>
        <translation>%1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 is missing or differs from the sealed one</source>
        <translation>%1 fehlt oder weicht vom versiegelten Stand ab</translation>
    </message>
    <message>
        <source>The bundle does not match its seal</source>
        <translation>Der Programmordner passt nicht zu seinem Siegel</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>Der private Schlüssel ist kein reiner Ed25519-Schlüssel mit 32 Byte</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>%1 konnte nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>%1 has no seal</source>
        <translation>%1 hat kein Siegel</translation>
    </message>
    <message>
        <source>The seal&apos;s signature is not base64</source>
        <translation>Die Signatur des Siegels ist kein Base64</translation>
    </message>
    <message>
        <source>The seal is not signed with this key</source>
        <translation>Das Siegel ist nicht mit diesem Schlüssel signiert</translation>
    </message>
</context>
<context>
    <name>CompanionFiles</name>
    <message>
        <source>%1 was not copied: %2</source>
        <translation>%1 wurde nicht kopiert: %2</translation>
    </message>
</context>
<context>
    <name>ConversionBar</name>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Audio channels</source>
        <translation>Audiokanäle</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Reduces the resolution (never enlarges)</source>
        <translation>Verringert die Auflösung (vergrößert nie)</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Speichern in</translation>
    </message>
    <message>
        <source>Same folder as source</source>
        <translation>Ordner der Quelldatei</translation>
    </message>
    <message>
        <source>Custom folder</source>
        <translation>Eigener Ordner</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Ändern …</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
    <message>
        <source>Open %1 in File Manager</source>
        <translation>%1 in der Dateiverwaltung öffnen</translation>
    </message>
    <message>
        <source>Stop converting (%1)</source>
        <translation>Umwandlung anhalten (%1)</translation>
    </message>
    <message>
        <source>Convert the files (%1)</source>
        <translation>Dateien umwandeln (%1)</translation>
    </message>
    <message>
        <source>Go on converting (%1)</source>
        <translation>Umwandlung fortsetzen (%1)</translation>
    </message>
    <message>
        <source>Hold the running conversions (%1)</source>
        <translation>Laufende Umwandlungen anhalten (%1)</translation>
    </message>
    <message>
        <source>Waiting for the stopped conversions to end</source>
        <translation>Warten, bis die gestoppten Umwandlungen beendet sind</translation>
    </message>
    <message>
        <source>%1 —</source>
        <translation>%1 —</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) cannot be converted to %2</source>
        <translation>
            <numerusform>Nicht in %2 umwandelbar: %1 von %n Datei</numerusform>
            <numerusform>Nicht in %2 umwandelbar: %1 von %n Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConversionError</name>
    <message>
        <source>The file has no audio tracks</source>
        <translation>Die Datei hat keine Tonspuren</translation>
    </message>
    <message>
        <source>The file has no video</source>
        <translation>Die Datei hat kein Video</translation>
    </message>
    <message>
        <source>AIFF files cannot hold more than 4 GB; this one would be about %1 GB: choose WAV or FLAC</source>
        <translation>AIFF-Dateien können nicht mehr als 4 GB enthalten; diese wäre etwa %1 GB groß: wählen Sie WAV oder FLAC</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>The converted file&apos;s name would be too long for its folder (%1 bytes, at most %2): %3</source>
        <translation>Der Name der konvertierten Datei wäre für ihren Ordner zu lang (%1 Bytes, höchstens %2): %3</translation>
    </message>
    <message>
        <source>The destination cannot hold the character %1 in a file name: %2</source>
        <translation>Das Ziel kann das Zeichen %1 nicht in einem Dateinamen speichern: %2</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>ffmpeg hat die gemessene Lautheit nicht gemeldet.</translation>
    </message>
</context>
<context>
    <name>CueSheetEncoding</name>
    <message>
        <source>Western</source>
        <translation>Westeuropäisch</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Kyrillisch</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Chinese, Simplified</source>
        <translation>Chinesisch, vereinfacht</translation>
    </message>
    <message>
        <source>Chinese, Traditional</source>
        <translation>Chinesisch, traditionell</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
</context>
<context>
    <name>CueSheetError</name>
    <message>
        <source>The cue sheet is not a text file</source>
        <translation>Das Cue-Sheet ist keine Textdatei</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet cannot be read</source>
        <translation>Zeile %1 des Cue-Sheets kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet is out of order</source>
        <translation>Zeile %1 des Cue-Sheets steht an der falschen Stelle</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet has no start (INDEX 01)</source>
        <translation>Titel %1 des Cue-Sheets hat keinen Anfang (INDEX 01)</translation>
    </message>
    <message>
        <source>The cue sheet lists no tracks</source>
        <translation>Das Cue-Sheet nennt keine Titel</translation>
    </message>
</context>
<context>
    <name>CueTrackRef</name>
    <message>
        <source>The file has no audio to cut tracks from</source>
        <translation>Die Datei hat keinen Ton, aus dem sich Titel schneiden ließen</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet starts after the end of the file</source>
        <translation>Titel %1 des Cue-Sheets beginnt nach dem Ende der Datei</translation>
    </message>
</context>
<context>
    <name>DescriptorLimit</name>
    <message>
        <source>Fewer conversions at once: the limit of open files (%1) is reached</source>
        <translation>Weniger Umwandlungen gleichzeitig: Die Grenze für geöffnete Dateien (%1) ist erreicht</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Media Converter</source>
        <translation>Medienkonverter</translation>
    </message>
    <message>
        <source>Convert audio and video files in batches</source>
        <translation>Audio- und Videodateien stapelweise umwandeln</translation>
    </message>
    <message>
        <source>convert;transcode;audio;video;mp3;mp4;flac;ffmpeg;</source>
        <extracomment>Search words of the menu entry, each ended by a semicolon; keep the format names.</extracomment>
        <translation>umwandeln;konvertieren;transkodieren;Audio;Video;mp3;mp4;flac;ffmpeg;</translation>
    </message>
    <message>
        <source>Pelorin converts batches of audio and video files into other formats. Drop files or whole folders on it, pick one of eighteen formats with a quality preset, choose where the results go, and press Convert.</source>
        <translation>Pelorin wandelt Audio- und Videodateien stapelweise in andere Formate um. Ziehen Sie Dateien oder ganze Ordner darauf, wählen Sie eines von achtzehn Formaten mit einer Qualitätsvorgabe, bestimmen Sie, wohin die Ergebnisse kommen, und klicken Sie auf Umwandeln.</translation>
    </message>
    <message>
        <source>Every file is analysed as soon as it is added, by a helper built on the libraries of ffmpeg, and the analysis is kept, so the same files added again are ready at once. Several ffmpeg processes run at once, with live progress for each file and for the whole batch.</source>
        <translation>Jede Datei wird gleich beim Hinzufügen von einem Hilfsprogramm auf Grundlage der Bibliotheken von ffmpeg analysiert, und die Analyse wird aufbewahrt, sodass dieselben Dateien beim nächsten Mal sofort bereit sind. Mehrere ffmpeg-Prozesse laufen gleichzeitig, mit laufendem Fortschritt für jede Datei und für den ganzen Stapel.</translation>
    </message>
    <message>
        <source>MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA and AC3 audio</source>
        <translation>Audio in MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA und AC3</translation>
    </message>
    <message>
        <source>MP4 (H.264 or HEVC), MOV (ProRes), MKV, WebM, AVI, WMV video and animated GIF</source>
        <translation>Video in MP4 (H.264 oder HEVC), MOV (ProRes), MKV, WebM, AVI, WMV und animiertes GIF</translation>
    </message>
    <message>
        <source>Resolution, sample rate and channels, and video encoded on the graphics chip through VA-API</source>
        <translation>Auflösung, Abtastrate und Kanäle, und Videokodierung auf dem Grafikchip über VA-API</translation>
    </message>
    <message>
        <source>Results beside each source or in one folder, keeping the structure of the added folders</source>
        <translation>Ergebnisse neben jeder Quelle oder in einem Ordner, mit der Struktur der hinzugefügten Ordner</translation>
    </message>
    <message>
        <source>Nothing is ever overwritten, and unfinished outputs are deleted</source>
        <translation>Nichts wird je überschrieben, und unfertige Ausgaben werden gelöscht</translation>
    </message>
    <message>
        <source>The same conversions from the command line with pelorin-cli</source>
        <translation>Dieselben Umwandlungen auf der Befehlszeile mit pelorin-cli</translation>
    </message>
    <message>
        <source>The main window converting a batch</source>
        <translation>Das Hauptfenster beim Umwandeln eines Stapels</translation>
    </message>
</context>
<context>
    <name>DropPlaceholder</name>
    <message>
        <source>Drop audio and video files or folders here</source>
        <translation>Audio- und Videodateien oder Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>Subfolders are included.</source>
        <translation>Unterordner werden einbezogen.</translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation>Dateien auswählen …</translation>
    </message>
</context>
<context>
    <name>Ed25519</name>
    <message>
        <source>The cryptography library could not be initialised</source>
        <translation>Die Kryptografie-Bibliothek konnte nicht initialisiert werden</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>Der private Schlüssel ist kein reiner Ed25519-Schlüssel mit 32 Byte</translation>
    </message>
    <message>
        <source>Signing failed</source>
        <translation>Signieren fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>FFmpegError</name>
    <message>
        <source>Conversion stopped</source>
        <translation>Umwandlung angehalten</translation>
    </message>
</context>
<context>
    <name>FFmpegJob</name>
    <message>
        <source>ffmpeg exited with an error (code %1)</source>
        <translation>ffmpeg wurde mit einem Fehler beendet (Code %1)</translation>
    </message>
    <message>
        <source>ffmpeg was stopped by signal %1 (%2)</source>
        <translation>ffmpeg wurde durch Signal %1 beendet (%2)</translation>
    </message>
    <message>
        <source>The source file changed while it was being converted: %1</source>
        <translation>Die Quelldatei hat sich während der Umwandlung geändert: %1</translation>
    </message>
</context>
<context>
    <name>FFmpegMissingBanner</name>
    <message>
        <source>ffmpeg not found</source>
        <translation>ffmpeg nicht gefunden</translation>
    </message>
    <message>
        <source>Install it from a terminal: %1</source>
        <translation>Im Terminal installieren: %1</translation>
    </message>
    <message>
        <source>Install ffmpeg with your distribution&apos;s package manager.</source>
        <translation>Installieren Sie ffmpeg mit der Paketverwaltung Ihrer Distribution.</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Befehl kopieren</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Choose the folder that holds ffmpeg</source>
        <translation>Den Ordner wählen, der ffmpeg enthält</translation>
    </message>
    <message>
        <source>Look for ffmpeg again</source>
        <translation>Erneut nach ffmpeg suchen</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
</context>
<context>
    <name>FailureDetailsDialog</name>
    <message>
        <source>Why %1 Failed</source>
        <translation>Warum %1 fehlgeschlagen ist</translation>
    </message>
    <message>
        <source>Failure details</source>
        <translation>Fehlerdetails</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copies the details to the clipboard</source>
        <translation>Kopiert die Details in die Zwischenablage</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Befehl:</translation>
    </message>
    <message>
        <source>Last lines from ffmpeg:</source>
        <translation>Letzte Zeilen von ffmpeg:</translation>
    </message>
</context>
<context>
    <name>FileListAccessible</name>
    <message>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung anzeigen</translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>Analyzing…</source>
        <translation>Wird analysiert …</translation>
    </message>
    <message>
        <source>Already converted → %1</source>
        <translation>Bereits umgewandelt → %1</translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation>Bereits umgewandelt</translation>
    </message>
    <message>
        <source>Waiting for ffmpeg: see the notice above the list</source>
        <translation>Warten auf ffmpeg: siehe Hinweis über der Liste</translation>
    </message>
    <message>
        <source>%1, waiting for ffmpeg</source>
        <translation>%1, wartet auf ffmpeg</translation>
    </message>
    <message>
        <source>%1, analyzing</source>
        <translation>%1, wird analysiert</translation>
    </message>
    <message>
        <source>%1, converting, %2 percent</source>
        <translation>%1, wird umgewandelt, %2 Prozent</translation>
    </message>
    <message>
        <source>%1, converted to %2</source>
        <translation>%1, umgewandelt in %2</translation>
    </message>
    <message>
        <source>%1, converted</source>
        <translation>%1, umgewandelt</translation>
    </message>
    <message>
        <source>%1, failed: %2</source>
        <translation>%1, fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>%1
Click the warning sign, double-click or press Enter for the details.</source>
        <translation>%1
Für die Einzelheiten auf das Warnzeichen klicken, doppelklicken oder die Eingabetaste drücken.</translation>
    </message>
    <message>
        <source>→ %1 · %2</source>
        <translation>→ %1 · %2</translation>
    </message>
    <message>
        <source>No video for %1</source>
        <translation>Kein Video für %1</translation>
    </message>
    <message>
        <source>No sound for %1</source>
        <translation>Kein Ton für %1</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>No video</source>
        <translation>Kein Video</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Kein Ton</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>FileListView</name>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
</context>
<context>
    <name>FileRowDelegate</name>
    <message>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung anzeigen</translation>
    </message>
</context>
<context>
    <name>FreedesktopNotifier</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>LaunchPreparation</name>
    <message>
        <source>File not analyzed</source>
        <translation>Datei nicht analysiert</translation>
    </message>
</context>
<context>
    <name>Loudness</name>
    <message>
        <source>%1 LUFS, peak %2 dBTP</source>
        <translation>%1 LUFS, Spitze %2 dBTP</translation>
    </message>
</context>
<context>
    <name>LoudnessMeasurements</name>
    <message>
        <source>The loudness could not be measured: %1</source>
        <translation>Die Lautheit konnte nicht gemessen werden: %1</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>ffmpeg hat die gemessene Lautheit nicht gemeldet.</translation>
    </message>
    <message>
        <source>%1: the album is raised by %2 dB, to %3 LUFS rather than %4, so that its loudest peak stays at %5 dBTP</source>
        <translation>%1: Das Album wird um %2 dB angehoben, auf %3 LUFS statt %4, damit seine höchste Spitze bei %5 dBTP bleibt</translation>
    </message>
    <message>
        <source>%1 is silent: it is converted without a gain</source>
        <translation>%1 ist stumm: Die Datei wird ohne Verstärkung konvertiert</translation>
    </message>
    <message>
        <source>one gain would take its peaks past %1 dBTP</source>
        <translation>eine einzige Verstärkung ihre Spitzen über %1 dBTP heben würde</translation>
    </message>
    <message>
        <source>its loudness range is wider than %1 LU</source>
        <translation>ihr Lautheitsumfang größer als %1 LU ist</translation>
    </message>
    <message>
        <source>%1: ffmpeg normalized it dynamically (its level follows the music, its peaks are limited), as %2</source>
        <translation>%1: ffmpeg hat die Datei dynamisch normalisiert (der Pegel folgt der Musik, die Spitzen werden begrenzt), da %2</translation>
    </message>
    <message>
        <source>The loudness was not measured before the conversion</source>
        <translation>Die Lautheit wurde vor der Konvertierung nicht gemessen</translation>
    </message>
</context>
<context>
    <name>LoudnessTarget</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>−14 LUFS (streaming)</source>
        <translation>−14 LUFS (Streaming)</translation>
    </message>
    <message>
        <source>−16 LUFS (podcasts)</source>
        <translation>−16 LUFS (Podcasts)</translation>
    </message>
    <message>
        <source>−18 LUFS (ReplayGain)</source>
        <translation>−18 LUFS (ReplayGain)</translation>
    </message>
    <message>
        <source>−23 LUFS (broadcast)</source>
        <translation>−23 LUFS (Rundfunk)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n companion file(s) copied</source>
        <translation>
            <numerusform> · %n Begleitdatei kopiert</numerusform>
            <numerusform> · %n Begleitdateien kopiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n note(s)</source>
        <translation>
            <numerusform> · %n Hinweis</numerusform>
            <numerusform> · %n Hinweise</numerusform>
        </translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>This build cannot update itself.</source>
        <translation>Dieser Build kann sich nicht selbst aktualisieren.</translation>
    </message>
    <message>
        <source>More Commands</source>
        <translation>Weitere Befehle</translation>
    </message>
</context>
<context>
    <name>MediaProbe</name>
    <message numerus="yes">
        <source>The analysis gave no answer for %1 seconds and was stopped</source>
        <translation>
            <numerusform>Die Analyse hat %1 Sekunde lang nicht geantwortet und wurde beendet</numerusform>
            <numerusform>Die Analyse hat %1 Sekunden lang nicht geantwortet und wurde beendet</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MediaSummary</name>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message numerus="yes">
        <source>%n channels</source>
        <translation>
            <numerusform>%n Kanal</numerusform>
            <numerusform>%n Kanäle</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NamePatternError</name>
    <message>
        <source>The name pattern is empty</source>
        <translation>Das Namensmuster ist leer</translation>
    </message>
    <message>
        <source>A field of the name pattern is not closed with }</source>
        <translation>Ein Feld des Namensmusters ist nicht mit } geschlossen</translation>
    </message>
    <message>
        <source>{%1} is not a field of the name pattern</source>
        <translation>{%1} ist kein Feld des Namensmusters</translation>
    </message>
    <message>
        <source>{%1}: only {track} and {disc} are padded, with a width such as {track:02}</source>
        <translation>{%1}: Nur {track} und {disc} werden aufgefüllt, mit einer Breite wie {track:02}</translation>
    </message>
    <message>
        <source>The name pattern has an empty folder (a / at an end or two in a row)</source>
        <translation>Das Namensmuster hat einen leeren Ordner (ein / am Anfang oder Ende oder zwei hintereinander)</translation>
    </message>
    <message>
        <source>The name pattern may not have a folder or name that is . or ..</source>
        <translation>Das Namensmuster darf keinen Ordner oder Namen . oder .. haben</translation>
    </message>
</context>
<context>
    <name>NamePatternPicker</name>
    <message>
        <source>Output names</source>
        <translation>Namen der Ausgabedateien</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigenes</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Fields: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename}; {track:02} pads with zeros, and / makes a folder.</source>
        <translation>Felder: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename}; {track:02} füllt mit Nullen auf, und / erzeugt einen Ordner.</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Replace characters other systems cannot store</source>
        <translation>Zeichen ersetzen, die andere Systeme nicht speichern können</translation>
    </message>
    <message>
        <source>For FAT and exFAT disks and Windows shares: &lt; &gt; : &quot; | ? * \ become _, and names do not end in a dot or a space. On by default for a custom destination.</source>
        <translation>Für FAT- und exFAT-Datenträger und Windows-Freigaben: &lt; &gt; : &quot; | ? * \ werden zu _, und Namen enden nicht mit einem Punkt oder Leerzeichen. Bei einem eigenen Zielordner standardmäßig an.</translation>
    </message>
    <message>
        <source>Add a file to see an example of its name.</source>
        <translation>Fügen Sie eine Datei hinzu, um ein Beispiel ihres Namens zu sehen.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Beispiel: %1</translation>
    </message>
</context>
<context>
    <name>NamePreset</name>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Artist/Album/01 Title</source>
        <translation>Interpret/Album/01 Titel</translation>
    </message>
    <message>
        <source>Artist - Title</source>
        <translation>Interpret - Titel</translation>
    </message>
    <message>
        <source>Album/01 Title</source>
        <translation>Album/01 Titel</translation>
    </message>
</context>
<context>
    <name>NormalizationPicker</name>
    <message>
        <source>Loudness</source>
        <translation>Lautheit</translation>
    </message>
    <message>
        <source>Normalize loudness</source>
        <translation>Lautheit normalisieren</translation>
    </message>
    <message>
        <source>Keep each album&apos;s relative levels</source>
        <translation>Relative Pegel jedes Albums beibehalten</translation>
    </message>
    <message>
        <source>The files of one folder get one gain, from their loudness together.</source>
        <translation>Die Dateien eines Ordners erhalten eine gemeinsame Verstärkung, aus ihrer gemeinsamen Lautheit.</translation>
    </message>
    <message>
        <source>%1 is a video format: its files are converted without normalizing.</source>
        <translation>%1 ist ein Videoformat: Seine Dateien werden ohne Normalisierung konvertiert.</translation>
    </message>
    <message>
        <source>Normalized %1 files will not be bit-identical to their sources.</source>
        <translation>Normalisierte %1-Dateien sind nicht bitgenau mit ihren Quellen.</translation>
    </message>
    <message>
        <source>Each file is measured first, then converted at the chosen loudness with its true peak at most −1 dBTP. Audio formats only.</source>
        <translation>Jede Datei wird zuerst gemessen und dann mit der gewählten Lautheit konvertiert, ihre True-Peak-Spitze höchstens −1 dBTP. Nur Audioformate.</translation>
    </message>
</context>
<context>
    <name>OutputFileError</name>
    <message>
        <source>The output folder could not be created</source>
        <translation>Der Zielordner konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>A file with the output&apos;s name already exists</source>
        <translation>Eine Datei mit dem Namen der Ausgabe ist bereits vorhanden</translation>
    </message>
    <message>
        <source>The converted file could not be given its name</source>
        <translation>Die umgewandelte Datei konnte nicht umbenannt werden</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
</context>
<context>
    <name>OutputFinisher</name>
    <message>
        <source>The dates of %1 could not be kept: %2</source>
        <translation>Die Datumsangaben von %1 konnten nicht übernommen werden: %2</translation>
    </message>
</context>
<context>
    <name>OutputFormat</name>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>Animiertes GIF</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Wie die Quelle</translation>
    </message>
    <message>
        <source>No re-encoding</source>
        <translation>Ohne Neukodierung</translation>
    </message>
</context>
<context>
    <name>OutputVerification</name>
    <message>
        <source>Nothing could be converted: the source is too short or damaged</source>
        <translation>Nichts konnte umgewandelt werden: Die Quelle ist zu kurz oder beschädigt</translation>
    </message>
    <message>
        <source>The converted file has no audio: the source may be damaged</source>
        <translation>Die umgewandelte Datei hat keinen Ton: Die Quelle ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>The converted file has no video: the source may be damaged</source>
        <translation>Die umgewandelte Datei hat kein Video: Die Quelle ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>The converted file is gone: %1: %2</source>
        <translation>Die umgewandelte Datei ist verschwunden: %1: %2</translation>
    </message>
    <message>
        <source>The converted file reads as %1 long, but %2 were written: its header cannot hold that length</source>
        <translation>Die konvertierte Datei liest sich als %1 lang, geschrieben wurden aber %2: ihr Kopf kann diese Länge nicht fassen</translation>
    </message>
</context>
<context>
    <name>PartFileJournal</name>
    <message>
        <source>The journal folder %1 cannot be written (%2): files left unfinished by a crash will not be cleaned up at the next start</source>
        <translation>In den Journal-Ordner %1 kann nicht geschrieben werden (%2): Dateien, die ein Absturz unfertig hinterlässt, werden beim nächsten Start nicht aufgeräumt</translation>
    </message>
</context>
<context>
    <name>ProbeError</name>
    <message>
        <source>Unrecognized file</source>
        <translation>Unbekannte Datei</translation>
    </message>
    <message>
        <source>The file has no audio or video</source>
        <translation>Die Datei enthält weder Audio noch Video</translation>
    </message>
</context>
<context>
    <name>ProbeOutput</name>
    <message>
        <source>The analysis report is not valid: %1 should be %2.</source>
        <translation>Der Analysebericht ist ungültig: %1 sollte %2 sein.</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>eine Zeichenkette</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>a whole number within 64 bits</source>
        <translation>eine ganze Zahl innerhalb von 64 Bit</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>ein Objekt</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>ein Feld</translation>
    </message>
    <message>
        <source>The analysis report is not valid: %1 should not be null.</source>
        <translation>Der Analysebericht ist ungültig: %1 sollte nicht null sein.</translation>
    </message>
    <message>
        <source>present</source>
        <translation>vorhanden</translation>
    </message>
    <message>
        <source>The analysis report is not valid JSON: %1 at offset %2.</source>
        <translation>Der Analysebericht ist kein gültiges JSON: %1 an Position %2.</translation>
    </message>
    <message>
        <source>The analysis report is not valid: the document should be an object.</source>
        <translation>Der Analysebericht ist ungültig: Das Dokument sollte ein Objekt sein.</translation>
    </message>
</context>
<context>
    <name>ProcessRunner</name>
    <message numerus="yes">
        <source>No output for %1 seconds: the program was stopped</source>
        <translation>
            <numerusform>%1 Sekunde lang keine Ausgabe: Das Programm wurde beendet</numerusform>
            <numerusform>%1 Sekunden lang keine Ausgabe: Das Programm wurde beendet</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PropertyList</name>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>larger than 1 MiB</source>
        <translation>größer als 1 MiB</translation>
    </message>
    <message>
        <source>not a property list with a dictionary at its top</source>
        <translation>keine Eigenschaftsliste mit einem Wörterbuch an oberster Stelle</translation>
    </message>
</context>
<context>
    <name>RecoveredOutputsBanner</name>
    <message numerus="yes">
        <source>%n files converted before Pelorin stopped were finished.</source>
        <translation>
            <numerusform>%n vor dem Abbruch von Pelorin umgewandelte Datei wurde fertiggestellt.</numerusform>
            <numerusform>%n vor dem Abbruch von Pelorin umgewandelte Dateien wurden fertiggestellt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show List…</source>
        <translation>Liste anzeigen …</translation>
    </message>
    <message>
        <source>Lists the finished files and where they are</source>
        <translation>Listet die fertiggestellten Dateien und ihren Ort auf</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Dismiss the finished files notice</source>
        <translation>Den Hinweis zu fertiggestellten Dateien schließen</translation>
    </message>
    <message>
        <source>Files finished after an interruption</source>
        <translation>Nach einer Unterbrechung fertiggestellte Dateien</translation>
    </message>
    <message>
        <source>Finished Files</source>
        <translation>Fertiggestellte Dateien</translation>
    </message>
    <message>
        <source>Finished files</source>
        <translation>Fertiggestellte Dateien</translation>
    </message>
</context>
<context>
    <name>ReplayGainMode</name>
    <message>
        <source>No ReplayGain</source>
        <translation>Kein ReplayGain</translation>
    </message>
    <message>
        <source>ReplayGain per track</source>
        <translation>ReplayGain pro Titel</translation>
    </message>
    <message>
        <source>ReplayGain per track and album</source>
        <translation>ReplayGain pro Titel und Album</translation>
    </message>
</context>
<context>
    <name>ReplayGainWriter</name>
    <message>
        <source>The ReplayGain values could not be written: %1</source>
        <translation>Die ReplayGain-Werte konnten nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Show Converted File in File Manager</source>
        <translation>Umgewandelte Datei in der Dateiverwaltung anzeigen</translation>
    </message>
    <message>
        <source>Show Original in File Manager</source>
        <translation>Original in der Dateiverwaltung anzeigen</translation>
    </message>
    <message>
        <source>Show Details…</source>
        <translation>Details anzeigen …</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Auswahl umwandeln</translation>
    </message>
    <message>
        <source>Convert This File</source>
        <translation>Diese Datei umwandeln</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Aus der Liste entfernen</translation>
    </message>
</context>
<context>
    <name>ScanProblem</name>
    <message>
        <source>The file name cannot be read: rename it and add it again</source>
        <translation>Der Dateiname ist nicht lesbar: Benennen Sie die Datei um und fügen Sie sie erneut hinzu</translation>
    </message>
    <message>
        <source>The name of a folder that holds this file cannot be read: rename it and add it again</source>
        <translation>Der Name eines Ordners, der diese Datei enthält, ist nicht lesbar: Benennen Sie ihn um und fügen Sie die Datei erneut hinzu</translation>
    </message>
    <message>
        <source>This is not a regular file (it is a pipe, socket or device) and cannot be converted</source>
        <translation>Dies ist keine reguläre Datei (sondern eine Pipe, ein Socket oder ein Gerät) und kann nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>This is a playlist, which only names other files: add those files instead</source>
        <translation>Dies ist eine Wiedergabeliste, die nur andere Dateien nennt: Fügen Sie stattdessen diese Dateien hinzu</translation>
    </message>
    <message>
        <source>This is the folder the converted files go to: it is not searched</source>
        <translation>Dies ist der Ordner, in den die konvertierten Dateien kommen: er wird nicht durchsucht</translation>
    </message>
    <message>
        <source>This is not a file on this computer: open its share in the file manager, so it is mounted, or copy the file here</source>
        <translation>Dies ist keine Datei auf diesem Computer: Öffnen Sie ihre Freigabe im Dateimanager, damit sie eingehängt wird, oder kopieren Sie die Datei hierher</translation>
    </message>
</context>
<context>
    <name>SettingsError</name>
    <message>
        <source>Your settings could not be saved to %1</source>
        <translation>Ihre Einstellungen konnten nicht in %1 gespeichert werden</translation>
    </message>
</context>
<context>
    <name>SettingsErrorBanner</name>
    <message>
        <source>Your choices still apply until Pelorin quits.</source>
        <translation>Ihre Auswahl gilt weiterhin, bis Pelorin beendet wird.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>Dismiss the settings notice</source>
        <translation>Den Hinweis zu den Einstellungen schließen</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>No working VA-API encoder was found: video is encoded in software.</source>
        <translation>Es wurde kein funktionierender VA-API-Encoder gefunden: Video wird in Software kodiert.</translation>
    </message>
    <message>
        <source>H.264 and HEVC are encoded by the graphics chip: much faster, with slightly larger files at the same quality.</source>
        <translation>H.264 und HEVC werden vom Grafikchip kodiert: viel schneller, bei gleicher Qualität mit etwas größeren Dateien.</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (Build %2)</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Noch nicht geprüft</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation>Sie haben die neueste Version</translation>
    </message>
    <message>
        <source>Downloading version %1…</source>
        <translation>Version %1 wird heruntergeladen …</translation>
    </message>
    <message>
        <source>Version %1 is ready</source>
        <translation>Version %1 ist bereit</translation>
    </message>
    <message>
        <source>Installing version %1…</source>
        <translation>Version %1 wird installiert …</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Umwandlung</translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation>Gleichzeitige Umwandlungen</translation>
    </message>
    <message>
        <source>Hardware acceleration (VA-API)</source>
        <translation>Hardwarebeschleunigung (VA-API)</translation>
    </message>
    <message>
        <source>Keep subfolders</source>
        <translation>Unterordner beibehalten</translation>
    </message>
    <message>
        <source>With a custom destination folder, recreates the structure of the added folders.</source>
        <translation>Bildet bei einem eigenen Zielordner die Struktur der hinzugefügten Ordner nach.</translation>
    </message>
    <message>
        <source>Play a sound when finished</source>
        <translation>Nach Abschluss einen Ton abspielen</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Aktualisierungen</translation>
    </message>
    <message>
        <source>Install updates automatically</source>
        <translation>Aktualisierungen automatisch installieren</translation>
    </message>
    <message>
        <source>Updates download in the background and install when you quit the app.</source>
        <translation>Aktualisierungen werden im Hintergrund heruntergeladen und beim Beenden installiert.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt prüfen</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>ffmpeg</source>
        <translation>ffmpeg</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>Use Automatic Detection</source>
        <translation>Automatisch erkennen</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>Erneut suchen</translation>
    </message>
    <message>
        <source>Updates come from your system&apos;s package manager.</source>
        <translation>Aktualisierungen kommen über die Paketverwaltung Ihres Systems.</translation>
    </message>
    <message>
        <source>This build cannot update itself</source>
        <translation>Dieser Build kann sich nicht selbst aktualisieren</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>Built into the app</source>
        <translation>In das Programm eingebaut</translation>
    </message>
    <message>
        <source>Keep the source&apos;s dates</source>
        <translation>Datum der Quelldatei übernehmen</translation>
    </message>
    <message>
        <source>Each converted file gets the modification date of the file it was made from.</source>
        <translation>Jede umgewandelte Datei erhält das Änderungsdatum der Datei, aus der sie entstanden ist.</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Bereits umgewandelte Dateien überspringen</translation>
    </message>
    <message>
        <source>A file whose converted file is already there, at least as new, is not converted again.</source>
        <translation>Eine Datei, deren umgewandelte Datei schon vorhanden und mindestens so neu ist, wird nicht erneut umgewandelt.</translation>
    </message>
    <message>
        <source>Copy covers, lyrics and cue sheets</source>
        <translation>Cover, Liedtexte und Cue-Dateien kopieren</translation>
    </message>
    <message>
        <source>Cover images, .lrc and .cue files beside the music are copied too; a cue sheet then names the converted files.</source>
        <translation>Coverbilder, .lrc- und .cue-Dateien neben der Musik werden mitkopiert; eine Cue-Datei nennt dann die umgewandelten Dateien.</translation>
    </message>
    <message>
        <source>Write ReplayGain values</source>
        <translation>ReplayGain-Werte schreiben</translation>
    </message>
    <message>
        <source>Each file&apos;s loudness is measured while it converts and written into FLAC, Ogg, Opus, MP3, AIFF and WMA files, so players can even out the volume.</source>
        <translation>Die Lautheit jeder Datei wird beim Umwandeln gemessen und in FLAC-, Ogg-, Opus-, MP3-, AIFF- und WMA-Dateien geschrieben, damit Player die Lautstärke angleichen können.</translation>
    </message>
    <message>
        <source>Album values for each folder</source>
        <translation>Albumwerte für jeden Ordner</translation>
    </message>
    <message>
        <source>The files of one folder, or the tracks of one cue sheet, also get their loudness together; they take their names once the last of them is converted.</source>
        <translation>Die Dateien eines Ordners oder die Titel einer Cue-Datei erhalten auch ihre gemeinsame Lautheit; sie bekommen ihre Namen, sobald die letzte von ihnen umgewandelt ist.</translation>
    </message>
    <message>
        <source>Cue sheet encoding</source>
        <translation>Kodierung der Cue-Sheets</translation>
    </message>
    <message>
        <source>For cue sheets not written in UTF-8. Automatic reads them as Western (Windows-1252). Applies to albums added after the change.</source>
        <translation>Für Cue-Sheets, die nicht in UTF-8 geschrieben sind. „Automatisch“ liest sie als Westeuropäisch (Windows-1252). Gilt für Alben, die nach der Änderung hinzugefügt werden.</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>About Pelorin</source>
        <translation>Über Pelorin</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Converts audio and video files in batches with ffmpeg.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Wandelt Audio- und Videodateien stapelweise mit ffmpeg um.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>SkippedFilesBanner</name>
    <message>
        <source>Show List…</source>
        <translation>Liste anzeigen …</translation>
    </message>
    <message>
        <source>Lists the skipped files and why each was skipped</source>
        <translation>Listet die übersprungenen Dateien und den jeweiligen Grund auf</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Dismiss the skipped files notice</source>
        <translation>Den Hinweis zu übersprungenen Dateien schließen</translation>
    </message>
    <message>
        <source>Skipped files</source>
        <translation>Übersprungene Dateien</translation>
    </message>
    <message numerus="yes">
        <source>%n files from the added folders were skipped: they are not audio or video files.</source>
        <translation>
            <numerusform>%n Datei aus den hinzugefügten Ordnern wurde übersprungen: Sie ist keine Audio- oder Videodatei.</numerusform>
            <numerusform>%n Dateien aus den hinzugefügten Ordnern wurden übersprungen: Sie sind keine Audio- oder Videodateien.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Skipped Files</source>
        <translation>Übersprungene Dateien</translation>
    </message>
    <message>
        <source>Skipped files and reasons</source>
        <translation>Übersprungene Dateien und Gründe</translation>
    </message>
    <message numerus="yes">
        <source>%n addresses were not added: Pelorin converts files on this computer.</source>
        <translation>
            <numerusform>%n Adresse wurde nicht hinzugefügt: Pelorin konvertiert Dateien auf diesem Computer.</numerusform>
            <numerusform>%n Adressen wurden nicht hinzugefügt: Pelorin konvertiert Dateien auf diesem Computer.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders could not be read.</source>
        <translation>
            <numerusform>%n Ordner konnte nicht gelesen werden.</numerusform>
            <numerusform>%n Ordner konnten nicht gelesen werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>%n Datei konnte nicht gelesen werden.</numerusform>
            <numerusform>%n Dateien konnten nicht gelesen werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders were not searched: the converted files go there.</source>
        <translation>
            <numerusform>%n Ordner wurde nicht durchsucht: Dorthin kommen die konvertierten Dateien.</numerusform>
            <numerusform>%n Ordner wurden nicht durchsucht: Dorthin kommen die konvertierten Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlists were skipped: add the files they list instead.</source>
        <translation>
            <numerusform>%n Wiedergabeliste wurde übersprungen: Fügen Sie stattdessen die Dateien hinzu, die sie nennt.</numerusform>
            <numerusform>%n Wiedergabelisten wurden übersprungen: Fügen Sie stattdessen die Dateien hinzu, die sie nennen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cue sheets could not be read.</source>
        <translation>
            <numerusform>%n Cue-Sheet konnte nicht gelesen werden.</numerusform>
            <numerusform>%n Cue-Sheets konnten nicht gelesen werden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Pelorin %1 (build %2)
</source>
        <translation>Pelorin %1 (Build %2)
</translation>
    </message>
    <message>
        <source>Usage: %1 [FILE | FOLDER]...
Converts audio and video files into other formats. The files and folders given are added to
the list of the Pelorin window; when Pelorin already runs, they are added to its window.

Options:
  -h, --help     Show this help and end
  -v, --version  Show the version and build and end
  --             Take every later argument as a file or folder
</source>
        <translation>Aufruf: %1 [DATEI | ORDNER]...
Wandelt Audio- und Videodateien in andere Formate um. Die angegebenen Dateien und Ordner werden
der Liste im Pelorin-Fenster hinzugefügt; läuft Pelorin bereits, kommen sie in dessen Fenster.

Optionen:
  -h, --help     Diese Hilfe anzeigen und beenden
  -v, --version  Version und Build anzeigen und beenden
  --             Alle folgenden Argumente als Datei oder Ordner nehmen
</translation>
    </message>
    <message>
        <source>Not added to the running Pelorin (not a file on this computer): %1
</source>
        <translation>Nicht zum laufenden Pelorin hinzugefügt (keine Datei auf diesem Computer): %1
</translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message>
        <source>Zero KB</source>
        <translation>Null kB</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation>%1 PB</translation>
    </message>
    <message>
        <source>%1 EB</source>
        <translation>%1 EB</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Wartend</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
</context>
<context>
    <name>UpdateArchive</name>
    <message>
        <source>unknown archive error</source>
        <translation>unbekannter Archivfehler</translation>
    </message>
    <message>
        <source>the folder %1 cannot be used</source>
        <translation>der Ordner %1 kann nicht verwendet werden</translation>
    </message>
    <message>
        <source>the archive cannot be read from its start</source>
        <translation>das Archiv kann nicht von Anfang an gelesen werden</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>kein Speicher mehr frei</translation>
    </message>
    <message>
        <source>not a zip archive: %1</source>
        <translation>kein ZIP-Archiv: %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 entries</source>
        <translation>
            <numerusform>mehr als %1 Eintrag</numerusform>
            <numerusform>mehr als %1 Einträge</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not a plain relative path</source>
        <translation>der Eintrag %1 ist kein einfacher relativer Pfad</translation>
    </message>
    <message>
        <source>the entry %1 is not inside %2</source>
        <translation>der Eintrag %1 liegt nicht in %2</translation>
    </message>
    <message>
        <source>the archive names %1 more than once</source>
        <translation>das Archiv nennt %1 mehr als einmal</translation>
    </message>
    <message>
        <source>%1 is a hard link</source>
        <translation>%1 ist ein harter Link</translation>
    </message>
    <message>
        <source>%1 is neither a folder, a file nor a symbolic link</source>
        <translation>%1 ist weder Ordner noch Datei noch symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>%1 is set-uid or set-gid</source>
        <translation>%1 ist set-uid oder set-gid</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 bytes unpacked</source>
        <translation>
            <numerusform>mehr als %1 Byte entpackt</numerusform>
            <numerusform>mehr als %1 Bytes entpackt</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not the one the zip directory names there</source>
        <translation>der Eintrag %1 ist nicht der, den das Zip-Verzeichnis dort nennt</translation>
    </message>
    <message>
        <source>the zip directory names entries the archive does not hold</source>
        <translation>das Zip-Verzeichnis nennt Einträge, die das Archiv nicht enthält</translation>
    </message>
    <message>
        <source>the zip directory cannot be read</source>
        <translation>das Zip-Verzeichnis kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the zip directory names %1 where the entry itself names %2</source>
        <translation>das Zip-Verzeichnis nennt %1, wo der Eintrag selbst %2 nennt</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Pelorin %1 is ready and will install when you quit.</source>
        <translation>Pelorin %1 ist bereit und wird beim Beenden installiert.</translation>
    </message>
    <message>
        <source>Pelorin %1 is ready to install.</source>
        <translation>Pelorin %1 ist bereit zur Installation.</translation>
    </message>
    <message>
        <source>Update ready</source>
        <translation>Aktualisierung bereit</translation>
    </message>
</context>
<context>
    <name>UpdateBundle</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>The Contents/Info.plist of %1 cannot be read: %2</source>
        <translation>Die Datei Contents/Info.plist von %1 ist nicht lesbar: %2</translation>
    </message>
    <message>
        <source>The bundle identifier of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>Die Kennung von %1 ist „%2“, nicht „%3“</translation>
    </message>
    <message>
        <source>The build of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>Der Build von %1 ist „%2“, nicht „%3“</translation>
    </message>
    <message>
        <source>%1 has no program Contents/MacOS/Pelorin</source>
        <translation>%1 enthält kein Programm Contents/MacOS/Pelorin</translation>
    </message>
    <message>
        <source>The seal of %1 does not verify: %2</source>
        <translation>Das Siegel von %1 ist ungültig: %2</translation>
    </message>
    <message>
        <source>The archive is not a regular file</source>
        <translation>Das Archiv ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>The archive is refused: %1</source>
        <translation>Das Archiv wird abgelehnt: %1</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>Das Update konnte nicht entpackt werden: %1</translation>
    </message>
</context>
<context>
    <name>UpdateManifest</name>
    <message>
        <source>The update manifest has no &quot;%1&quot;</source>
        <translation>Dem Aktualisierungsmanifest fehlt „%1“</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; in the update manifest is not %2</source>
        <translation>Der Wert von „%1“ im Aktualisierungsmanifest ist nicht %2</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>ein Text</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>eine ganze Zahl</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>Das Aktualisierungsmanifest ist kein gültiges JSON: %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>Das Aktualisierungsmanifest ist kein JSON-Objekt</translation>
    </message>
</context>
<context>
    <name>UpdatePublicKey</name>
    <message>
        <source>The public key is not base64 text</source>
        <translation>Der öffentliche Schlüssel ist kein Base64-Text</translation>
    </message>
    <message>
        <source>The public key is not 32 bytes long</source>
        <translation>Der öffentliche Schlüssel ist nicht 32 Byte lang</translation>
    </message>
    <message>
        <source>The public key is not a valid Ed25519 key</source>
        <translation>Der öffentliche Schlüssel ist kein gültiger Ed25519-Schlüssel</translation>
    </message>
</context>
<context>
    <name>UpdateSignature</name>
    <message>
        <source>The version of the update holds a control character</source>
        <translation>Die Version der Aktualisierung enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>The minimum system of the update holds a control character</source>
        <translation>Das Mindestsystem der Aktualisierung enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>The release notes of the update hold a control character</source>
        <translation>Die Versionshinweise der Aktualisierung enthalten ein Steuerzeichen</translation>
    </message>
    <message>
        <source>The digest of the update is not 64 hexadecimal digits</source>
        <translation>Die Prüfsumme der Aktualisierung besteht nicht aus 64 Hexadezimalziffern</translation>
    </message>
    <message>
        <source>The update manifest is larger than 1 MiB</source>
        <translation>Das Aktualisierungsmanifest ist größer als 1 MiB</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>Das Aktualisierungsmanifest ist kein gültiges JSON: %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>Das Aktualisierungsmanifest ist kein JSON-Objekt</translation>
    </message>
    <message>
        <source>The size of the update is not above 0</source>
        <translation>Die Größe der Aktualisierung ist nicht größer als 0</translation>
    </message>
    <message>
        <source>The build number of the update is not above 0</source>
        <translation>Die Build-Nummer der Aktualisierung ist nicht größer als 0</translation>
    </message>
    <message>
        <source>The update manifest is not signed</source>
        <translation>Das Aktualisierungsmanifest ist nicht signiert</translation>
    </message>
    <message>
        <source>The update manifest is not signed with the update key</source>
        <translation>Das Aktualisierungsmanifest ist nicht mit dem Aktualisierungsschlüssel signiert</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>This copy has no key to verify updates</source>
        <translation>Diese Kopie hat keinen Schlüssel zum Prüfen von Aktualisierungen</translation>
    </message>
    <message>
        <source>This copy is not an installed app</source>
        <translation>Diese Kopie ist kein installiertes Programm</translation>
    </message>
    <message>
        <source>Move Pelorin to the Applications folder to receive updates</source>
        <translation>Verschieben Sie Pelorin in den Ordner „Programme“, um Aktualisierungen zu erhalten</translation>
    </message>
    <message>
        <source>Cannot write to %1: update by hand</source>
        <translation>In %1 kann nicht geschrieben werden: Bitte von Hand aktualisieren</translation>
    </message>
    <message>
        <source>The update server offers an older version (%1) than one already verified: not installing it</source>
        <translation>Der Aktualisierungsserver bietet eine ältere Version (%1) als eine bereits geprüfte an: Sie wird nicht installiert</translation>
    </message>
    <message>
        <source>Version %1 requires glibc %2</source>
        <translation>Version %1 benötigt glibc %2</translation>
    </message>
    <message>
        <source>The update server sent an invalid response</source>
        <translation>Der Aktualisierungsserver hat eine ungültige Antwort gesendet</translation>
    </message>
    <message numerus="yes">
        <source>The update server is not responding: no complete answer within %1 seconds</source>
        <translation>
            <numerusform>Der Aktualisierungsserver antwortet nicht: keine vollständige Antwort innerhalb von %1 Sekunde</numerusform>
            <numerusform>Der Aktualisierungsserver antwortet nicht: keine vollständige Antwort innerhalb von %1 Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>The update server is not responding: %1</source>
        <translation>Der Aktualisierungsserver antwortet nicht: %1</translation>
    </message>
    <message>
        <source>The update server returned an error</source>
        <translation>Der Aktualisierungsserver hat einen Fehler gemeldet</translation>
    </message>
    <message>
        <source>The update on the server is not signed with the Pelorin key: not installing it</source>
        <translation>Die Aktualisierung auf dem Server ist nicht mit dem Pelorin-Schlüssel signiert: Sie wird nicht installiert</translation>
    </message>
    <message>
        <source>Update installed: reopen Pelorin by hand (%1)</source>
        <translation>Aktualisierung installiert: Öffnen Sie Pelorin von Hand erneut (%1)</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>%1 konnte nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>The downloaded update does not match the signed one: discarding it</source>
        <translation>Die heruntergeladene Aktualisierung stimmt nicht mit der signierten überein: Sie wird verworfen</translation>
    </message>
    <message numerus="yes">
        <source>Could not download the update: the update server is too slow (less than %1 bytes a second over %2 seconds)</source>
        <translation>
            <numerusform>Die Aktualisierung konnte nicht heruntergeladen werden: Der Aktualisierungsserver ist zu langsam (weniger als %1 Bytes pro Sekunde über %2 Sekunde)</numerusform>
            <numerusform>Die Aktualisierung konnte nicht heruntergeladen werden: Der Aktualisierungsserver ist zu langsam (weniger als %1 Bytes pro Sekunde über %2 Sekunden)</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not download the update: %1</source>
        <translation>Die Aktualisierung konnte nicht heruntergeladen werden: %1</translation>
    </message>
    <message>
        <source>The server did not provide the update</source>
        <translation>Der Server hat die Aktualisierung nicht bereitgestellt</translation>
    </message>
    <message>
        <source>The update does not contain Pelorin build %1</source>
        <translation>Die Aktualisierung enthält nicht Pelorin-Build %1</translation>
    </message>
    <message>
        <source>The app in the update is damaged (invalid code signature)</source>
        <translation>Das Programm in der Aktualisierung ist beschädigt (ungültige Codesignatur)</translation>
    </message>
    <message>
        <source>Could not extract the update</source>
        <translation>Die Aktualisierung konnte nicht entpackt werden</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>Das Update konnte nicht entpackt werden: %1</translation>
    </message>
    <message>
        <source>Version %1 could not be installed: %2</source>
        <translation>Version %1 konnte nicht installiert werden: %2</translation>
    </message>
</context>
<context>
    <name>VideoResolution</name>
    <message>
        <source>Original resolution</source>
        <translation>Ursprüngliche Auflösung</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Add Files…</source>
        <translation>Dateien hinzufügen …</translation>
    </message>
    <message>
        <source>Add files or folders</source>
        <translation>Dateien oder Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Die ausgewählten Dateien aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Convert the files</source>
        <translation>Die Dateien umwandeln</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Auswahl umwandeln</translation>
    </message>
    <message>
        <source>Convert only the selected files</source>
        <translation>Nur die ausgewählten Dateien umwandeln</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Hold the running conversions</source>
        <translation>Laufende Umwandlungen anhalten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Stop converting</source>
        <translation>Umwandlung stoppen</translation>
    </message>
    <message>
        <source>Clear Converted</source>
        <translation>Umgewandelte entfernen</translation>
    </message>
    <message>
        <source>Remove the converted files from the list</source>
        <translation>Die umgewandelten Dateien aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Die Liste leeren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Fehlgeschlagene zeigen</translation>
    </message>
    <message>
        <source>Select the files that failed</source>
        <translation>Die fehlgeschlagenen Dateien auswählen</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>Install the downloaded update and restart Pelorin</source>
        <translation>Die geladene Aktualisierung installieren und Pelorin neu starten</translation>
    </message>
</context>
<context>
    <name>WindowQuestions</name>
    <message>
        <source>Their incomplete files will be deleted.</source>
        <translation>Ihre unvollständigen Dateien werden gelöscht.</translation>
    </message>
    <message numerus="yes">
        <source>Clear the list and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Liste leeren und %n Umwandlung abbrechen?</numerusform>
            <numerusform>Liste leeren und %n Umwandlungen abbrechen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Liste leeren</translation>
    </message>
    <message numerus="yes">
        <source>Remove the files and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Dateien entfernen und %n Umwandlung abbrechen?</numerusform>
            <numerusform>Dateien entfernen und %n Umwandlungen abbrechen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Conversion in progress</source>
        <translation>Umwandlung läuft</translation>
    </message>
    <message>
        <source>If you quit now, running conversions will stop and incomplete files will be deleted.</source>
        <translation>Wenn Sie jetzt beenden, werden laufende Umwandlungen abgebrochen und unvollständige Dateien gelöscht.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message numerus="yes">
        <source>Convert all %n again as %1?</source>
        <translation>
            <numerusform>Die Datei erneut als %1 umwandeln?</numerusform>
            <numerusform>Alle %n erneut als %1 umwandeln?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n of the converted files again as %1?</source>
        <translation>
            <numerusform>%n der umgewandelten Dateien erneut als %1 umwandeln?</numerusform>
            <numerusform>%n der umgewandelten Dateien erneut als %1 umwandeln?</numerusform>
        </translation>
    </message>
    <message>
        <source>The files converted before stay; the new ones get names of their own.</source>
        <translation>Die zuvor umgewandelten Dateien bleiben erhalten; die neuen bekommen eigene Namen.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed file(s) will be tried again too.</source>
        <translation>
            <numerusform>%n fehlgeschlagene Datei wird ebenfalls erneut versucht.</numerusform>
            <numerusform>%n fehlgeschlagene Dateien werden ebenfalls erneut versucht.</numerusform>
        </translation>
    </message>
    <message>
        <source>Convert Again</source>
        <translation>Erneut umwandeln</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
</TS>
