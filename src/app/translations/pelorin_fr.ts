<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AddFilesDialog</name>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Audio and video files (%1)</source>
        <translation>Fichiers audio et vidéo (%1)</translation>
    </message>
    <message>
        <source>Audio files (%1)</source>
        <translation>Fichiers audio (%1)</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>Fichiers vidéo (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Choose audio and video files or folders to convert</source>
        <translation>Choisissez les fichiers audio et vidéo ou les dossiers à convertir</translation>
    </message>
</context>
<context>
    <name>AlbumGain</name>
    <message>
        <source>The album values of %1 cover %2 of its %3 files: the others were not converted.</source>
        <translation>Les valeurs d’album de %1 couvrent %2 de ses %3 fichiers : les autres n’ont pas été convertis.</translation>
    </message>
</context>
<context>
    <name>AppPanels</name>
    <message>
        <source>No ffmpeg in This Folder</source>
        <translation>Pas de ffmpeg dans ce dossier</translation>
    </message>
    <message>
        <source>%1 does not hold both ffmpeg and ffprobe. Choose the folder that holds them; until then the tools in use stay.</source>
        <translation>%1 ne contient pas à la fois ffmpeg et ffprobe. Choisissez le dossier qui les contient ; en attendant, les outils actuels restent utilisés.</translation>
    </message>
    <message>
        <source>Folder for the converted files</source>
        <translation>Dossier des fichiers convertis</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Select the ffmpeg executable or the folder containing ffmpeg and ffprobe</source>
        <translation>Sélectionnez l&apos;exécutable ffmpeg ou le dossier contenant ffmpeg et ffprobe</translation>
    </message>
</context>
<context>
    <name>AudioChannels</name>
    <message>
        <source>Original channels</source>
        <translation>Canaux d&apos;origine</translation>
    </message>
</context>
<context>
    <name>AudioSampleRate</name>
    <message>
        <source>Original sample rate</source>
        <translation>Fréquence d&apos;échantillonnage d&apos;origine</translation>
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
        <translation>Conversion de fichiers audio et vidéo</translation>
    </message>
</context>
<context>
    <name>BatchStatusText</name>
    <message>
        <source>Stopping…</source>
        <translation>Arrêt en cours…</translation>
    </message>
    <message>
        <source>Paused: %1 of %2</source>
        <translation>En pause : %1 sur %2</translation>
    </message>
    <message>
        <source>Converting: %1 of %2</source>
        <translation>Conversion : %1 sur %2</translation>
    </message>
    <message>
        <source>Paused: %1 of %2 converted</source>
        <translation>En pause : %1 sur %2 convertis</translation>
    </message>
    <message>
        <source>Converting %1 of %2</source>
        <translation>Conversion de %1 sur %2</translation>
    </message>
    <message>
        <source>%1, about %2 left</source>
        <translation>%1, environ %2 restantes</translation>
    </message>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n converti</numerusform>
            <numerusform>%n convertis</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n échec</numerusform>
            <numerusform>%n échecs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Conversion terminée avec des échecs</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Afficher les échecs</translation>
    </message>
</context>
<context>
    <name>BundleReplacement</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Could not replace %1: %2</source>
        <translation>Impossible de remplacer %1 : %2</translation>
    </message>
    <message>
        <source>Another copy of Pelorin is installing an update</source>
        <translation>Une autre copie de Pelorin installe une mise à jour</translation>
    </message>
</context>
<context>
    <name>BundleSeal</name>
    <message>
        <source>The bundle folder</source>
        <translation>Le dossier de l&apos;application</translation>
    </message>
    <message>
        <source>%1 has the set-uid or set-gid bit</source>
        <translation>%1 a le bit set-uid ou set-gid</translation>
    </message>
    <message>
        <source>%1 can be written by anyone</source>
        <translation>%1 est modifiable par tout le monde</translation>
    </message>
    <message>
        <source>%1 has another hard link</source>
        <translation>%1 a un autre lien physique</translation>
    </message>
    <message>
        <source>%1 is not a folder that can be read: %2</source>
        <translation>%1 n&apos;est pas un dossier lisible : %2</translation>
    </message>
    <message>
        <source>Could not examine %1: %2</source>
        <translation>Impossible d&apos;examiner %1 : %2</translation>
    </message>
    <message>
        <source>Could not list %1: %2</source>
        <translation>Impossible de lister %1 : %2</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 est trop volumineux</translation>
    </message>
    <message>
        <source>%1 is nested too deeply</source>
        <translation>%1 est imbriqué trop profondément</translation>
    </message>
    <message>
        <source>The link %1 leads out of the bundle or round in a circle</source>
        <translation>Le lien %1 sort de l&apos;application ou tourne en rond</translation>
    </message>
    <message>
        <source>%1 changed while it was being read</source>
        <translation>%1 a changé pendant sa lecture</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>Impossible d&apos;ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>Could not read the link %1: %2</source>
        <translation>Impossible de lire le lien %1 : %2</translation>
    </message>
    <message>
        <source>The link %1 points to an absolute path</source>
        <translation>Le lien %1 pointe vers un chemin absolu</translation>
    </message>
    <message>
        <source>%1 is neither a file, a folder nor a link</source>
        <translation>%1 n&apos;est ni un fichier, ni un dossier, ni un lien</translation>
    </message>
    <message>
        <source>%1 is not an application bundle: it has no Contents folder</source>
        <translation>%1 n&apos;est pas une application : il n&apos;a pas de dossier Contents</translation>
    </message>
    <message>
        <source>%1 is not part of the seal</source>
        <translation>%1 ne fait pas partie du sceau</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The seal is incomplete</source>
        <translation>Le sceau est incomplet</translation>
    </message>
    <message>
        <source>Could not open %1</source>
        <translation>Impossible d&apos;ouvrir %1</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is missing or differs from the sealed one</source>
        <translation>%1 est absent ou diffère de la version scellée</translation>
    </message>
    <message>
        <source>The bundle does not match its seal</source>
        <translation>L&apos;application ne correspond pas à son sceau</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>La clé privée n&apos;est pas une clé Ed25519 brute de 32 octets</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>Impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>%1 has no seal</source>
        <translation>%1 n&apos;a pas de sceau</translation>
    </message>
    <message>
        <source>The seal&apos;s signature is not base64</source>
        <translation>La signature du sceau n&apos;est pas en base64</translation>
    </message>
    <message>
        <source>The seal is not signed with this key</source>
        <translation>Le sceau n&apos;est pas signé avec cette clé</translation>
    </message>
</context>
<context>
    <name>CompanionFiles</name>
    <message>
        <source>%1 was not copied: %2</source>
        <translation>%1 n’a pas été copié : %2</translation>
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
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Fréquence d&apos;échantillonnage</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Fréquence d&apos;échantillonnage</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canaux</translation>
    </message>
    <message>
        <source>Audio channels</source>
        <translation>Canaux audio</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>Reduces the resolution (never enlarges)</source>
        <translation>Réduit la résolution (ne l&apos;agrandit jamais)</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Enregistrer dans</translation>
    </message>
    <message>
        <source>Same folder as source</source>
        <translation>Même dossier que la source</translation>
    </message>
    <message>
        <source>Custom folder</source>
        <translation>Dossier personnalisé</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Progression de l&apos;ensemble</translation>
    </message>
    <message>
        <source>Open %1 in File Manager</source>
        <translation>Ouvrir %1 dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Stop converting (%1)</source>
        <translation>Arrêter la conversion (%1)</translation>
    </message>
    <message>
        <source>Convert the files (%1)</source>
        <translation>Convertir les fichiers (%1)</translation>
    </message>
    <message>
        <source>Go on converting (%1)</source>
        <translation>Reprendre la conversion (%1)</translation>
    </message>
    <message>
        <source>Hold the running conversions (%1)</source>
        <translation>Mettre en pause les conversions en cours (%1)</translation>
    </message>
    <message>
        <source>Waiting for the stopped conversions to end</source>
        <translation>En attente de la fin des conversions arrêtées</translation>
    </message>
    <message>
        <source>%1 —</source>
        <translation>%1 —</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) cannot be converted to %2</source>
        <translation>
            <numerusform>Non convertible en %2 : %1 sur %n fichier</numerusform>
            <numerusform>Non convertibles en %2 : %1 sur %n fichiers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConversionError</name>
    <message>
        <source>The file has no audio tracks</source>
        <translation>Le fichier n&apos;a pas de piste audio</translation>
    </message>
    <message>
        <source>The file has no video</source>
        <translation>Le fichier n&apos;a pas de vidéo</translation>
    </message>
    <message>
        <source>AIFF files cannot hold more than 4 GB; this one would be about %1 GB: choose WAV or FLAC</source>
        <translation>Les fichiers AIFF ne peuvent pas dépasser 4 Go ; celui-ci ferait environ %1 Go : choisissez WAV ou FLAC</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>The converted file&apos;s name would be too long for its folder (%1 bytes, at most %2): %3</source>
        <translation>Le nom du fichier converti serait trop long pour son dossier (%1 octets, au plus %2) : %3</translation>
    </message>
    <message>
        <source>The destination cannot hold the character %1 in a file name: %2</source>
        <translation>La destination ne peut pas contenir le caractère %1 dans un nom de fichier : %2</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>ffmpeg n’a pas indiqué la sonie qu’il a mesurée.</translation>
    </message>
</context>
<context>
    <name>CueSheetEncoding</name>
    <message>
        <source>Western</source>
        <translation>Occidental</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Europe centrale</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cyrillique</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grec</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turc</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hébreu</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabe</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Balte</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Chinese, Simplified</source>
        <translation>Chinois simplifié</translation>
    </message>
    <message>
        <source>Chinese, Traditional</source>
        <translation>Chinois traditionnel</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Coréen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
</context>
<context>
    <name>CueSheetError</name>
    <message>
        <source>The cue sheet is not a text file</source>
        <translation>La feuille CUE n’est pas un fichier texte</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet cannot be read</source>
        <translation>La ligne %1 de la feuille CUE est illisible</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet is out of order</source>
        <translation>La ligne %1 de la feuille CUE n’est pas à sa place</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet has no start (INDEX 01)</source>
        <translation>La piste %1 de la feuille CUE n’a pas de début (INDEX 01)</translation>
    </message>
    <message>
        <source>The cue sheet lists no tracks</source>
        <translation>La feuille CUE ne liste aucune piste</translation>
    </message>
</context>
<context>
    <name>CueTrackRef</name>
    <message>
        <source>The file has no audio to cut tracks from</source>
        <translation>Le fichier n’a pas d’audio dont découper des pistes</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet starts after the end of the file</source>
        <translation>La piste %1 de la feuille CUE commence après la fin du fichier</translation>
    </message>
</context>
<context>
    <name>DescriptorLimit</name>
    <message>
        <source>Fewer conversions at once: the limit of open files (%1) is reached</source>
        <translation>Moins de conversions à la fois : la limite de fichiers ouverts (%1) est atteinte</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Media Converter</source>
        <translation>Convertisseur multimédia</translation>
    </message>
    <message>
        <source>Convert audio and video files in batches</source>
        <translation>Convertir des fichiers audio et vidéo par lots</translation>
    </message>
    <message>
        <source>convert;transcode;audio;video;mp3;mp4;flac;ffmpeg;</source>
        <extracomment>Search words of the menu entry, each ended by a semicolon; keep the format names.</extracomment>
        <translation>convertir;transcoder;audio;vidéo;mp3;mp4;flac;ffmpeg;</translation>
    </message>
    <message>
        <source>Pelorin converts batches of audio and video files into other formats. Drop files or whole folders on it, pick one of eighteen formats with a quality preset, choose where the results go, and press Convert.</source>
        <translation>Pelorin convertit des lots de fichiers audio et vidéo dans d’autres formats. Déposez-y des fichiers ou des dossiers entiers, choisissez l’un des dix-huit formats avec un préréglage de qualité, indiquez où vont les résultats, puis cliquez sur Convertir.</translation>
    </message>
    <message>
        <source>Every file is analysed as soon as it is added, by a helper built on the libraries of ffmpeg, and the analysis is kept, so the same files added again are ready at once. Several ffmpeg processes run at once, with live progress for each file and for the whole batch.</source>
        <translation>Chaque fichier est analysé dès son ajout par un programme auxiliaire construit sur les bibliothèques de ffmpeg, et l’analyse est conservée : les mêmes fichiers ajoutés à nouveau sont prêts aussitôt. Plusieurs processus ffmpeg tournent à la fois, avec la progression en direct de chaque fichier et du lot entier.</translation>
    </message>
    <message>
        <source>MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA and AC3 audio</source>
        <translation>Audio en MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA et AC3</translation>
    </message>
    <message>
        <source>MP4 (H.264 or HEVC), MOV (ProRes), MKV, WebM, AVI, WMV video and animated GIF</source>
        <translation>Vidéo en MP4 (H.264 ou HEVC), MOV (ProRes), MKV, WebM, AVI, WMV et GIF animé</translation>
    </message>
    <message>
        <source>Resolution, sample rate and channels, and video encoded on the graphics chip through VA-API</source>
        <translation>Résolution, fréquence d’échantillonnage et canaux, et encodage vidéo sur la puce graphique via VA-API</translation>
    </message>
    <message>
        <source>Results beside each source or in one folder, keeping the structure of the added folders</source>
        <translation>Résultats à côté de chaque source ou dans un seul dossier, en gardant la structure des dossiers ajoutés</translation>
    </message>
    <message>
        <source>Nothing is ever overwritten, and unfinished outputs are deleted</source>
        <translation>Rien n’est jamais écrasé, et les sorties inachevées sont supprimées</translation>
    </message>
    <message>
        <source>The same conversions from the command line with pelorin-cli</source>
        <translation>Les mêmes conversions en ligne de commande avec pelorin-cli</translation>
    </message>
    <message>
        <source>The main window converting a batch</source>
        <translation>La fenêtre principale pendant la conversion d’un lot</translation>
    </message>
</context>
<context>
    <name>DropPlaceholder</name>
    <message>
        <source>Drop audio and video files or folders here</source>
        <translation>Déposez ici des fichiers audio et vidéo ou des dossiers</translation>
    </message>
    <message>
        <source>Subfolders are included.</source>
        <translation>Les sous-dossiers sont inclus.</translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation>Choisir des fichiers…</translation>
    </message>
</context>
<context>
    <name>Ed25519</name>
    <message>
        <source>The cryptography library could not be initialised</source>
        <translation>La bibliothèque de cryptographie n&apos;a pas pu être initialisée</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>La clé privée n&apos;est pas une clé Ed25519 brute de 32 octets</translation>
    </message>
    <message>
        <source>Signing failed</source>
        <translation>La signature a échoué</translation>
    </message>
</context>
<context>
    <name>FFmpegError</name>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversion arrêtée</translation>
    </message>
</context>
<context>
    <name>FFmpegJob</name>
    <message>
        <source>ffmpeg exited with an error (code %1)</source>
        <translation>ffmpeg s&apos;est terminé avec une erreur (code %1)</translation>
    </message>
    <message>
        <source>ffmpeg was stopped by signal %1 (%2)</source>
        <translation>ffmpeg a été arrêté par le signal %1 (%2)</translation>
    </message>
    <message>
        <source>The source file changed while it was being converted: %1</source>
        <translation>Le fichier source a changé pendant sa conversion : %1</translation>
    </message>
</context>
<context>
    <name>FFmpegMissingBanner</name>
    <message>
        <source>ffmpeg not found</source>
        <translation>ffmpeg introuvable</translation>
    </message>
    <message>
        <source>Install it from a terminal: %1</source>
        <translation>Installez-le depuis un terminal : %1</translation>
    </message>
    <message>
        <source>Install ffmpeg with your distribution&apos;s package manager.</source>
        <translation>Installez ffmpeg avec le gestionnaire de paquets de votre distribution.</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Copier la commande</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Choose the folder that holds ffmpeg</source>
        <translation>Choisir le dossier qui contient ffmpeg</translation>
    </message>
    <message>
        <source>Look for ffmpeg again</source>
        <translation>Rechercher ffmpeg à nouveau</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
</context>
<context>
    <name>FailureDetailsDialog</name>
    <message>
        <source>Why %1 Failed</source>
        <translation>Pourquoi %1 a échoué</translation>
    </message>
    <message>
        <source>Failure details</source>
        <translation>Détails de l’échec</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Copies the details to the clipboard</source>
        <translation>Copie les détails dans le presse-papiers</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Commande :</translation>
    </message>
    <message>
        <source>Last lines from ffmpeg:</source>
        <translation>Dernières lignes de ffmpeg :</translation>
    </message>
</context>
<context>
    <name>FileListAccessible</name>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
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
        <translation>Analyse…</translation>
    </message>
    <message>
        <source>Already converted → %1</source>
        <translation>Déjà converti → %1</translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation>Déjà converti</translation>
    </message>
    <message>
        <source>Waiting for ffmpeg: see the notice above the list</source>
        <translation>En attente de ffmpeg : voir l’avis au-dessus de la liste</translation>
    </message>
    <message>
        <source>%1, waiting for ffmpeg</source>
        <translation>%1, en attente de ffmpeg</translation>
    </message>
    <message>
        <source>%1, analyzing</source>
        <translation>%1, analyse en cours</translation>
    </message>
    <message>
        <source>%1, converting, %2 percent</source>
        <translation>%1, conversion, %2 pour cent</translation>
    </message>
    <message>
        <source>%1, converted to %2</source>
        <translation>%1, converti en %2</translation>
    </message>
    <message>
        <source>%1, converted</source>
        <translation>%1, converti</translation>
    </message>
    <message>
        <source>%1, failed: %2</source>
        <translation>%1, échec : %2</translation>
    </message>
    <message>
        <source>%1
Click the warning sign, double-click or press Enter for the details.</source>
        <translation>%1
Cliquez sur le signe d&apos;avertissement, double-cliquez ou appuyez sur Entrée pour les détails.</translation>
    </message>
    <message>
        <source>→ %1 · %2</source>
        <translation>→ %1 · %2</translation>
    </message>
    <message>
        <source>No video for %1</source>
        <translation>Pas de vidéo pour %1</translation>
    </message>
    <message>
        <source>No sound for %1</source>
        <translation>Pas de son pour %1</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>No video</source>
        <translation>Pas de vidéo</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Pas de son</translation>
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
        <translation>Fichiers</translation>
    </message>
</context>
<context>
    <name>FileRowDelegate</name>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>FreedesktopNotifier</name>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
</context>
<context>
    <name>LaunchPreparation</name>
    <message>
        <source>File not analyzed</source>
        <translation>Fichier non analysé</translation>
    </message>
</context>
<context>
    <name>Loudness</name>
    <message>
        <source>%1 LUFS, peak %2 dBTP</source>
        <translation>%1 LUFS, crête %2 dBTP</translation>
    </message>
</context>
<context>
    <name>LoudnessMeasurements</name>
    <message>
        <source>The loudness could not be measured: %1</source>
        <translation>La sonie n’a pas pu être mesurée : %1</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>ffmpeg n’a pas indiqué la sonie mesurée.</translation>
    </message>
    <message>
        <source>%1: the album is raised by %2 dB, to %3 LUFS rather than %4, so that its loudest peak stays at %5 dBTP</source>
        <translation>%1 : l’album est relevé de %2 dB, à %3 LUFS au lieu de %4, pour que sa crête la plus forte reste à %5 dBTP</translation>
    </message>
    <message>
        <source>%1 is silent: it is converted without a gain</source>
        <translation>%1 est silencieux : il est converti sans gain</translation>
    </message>
    <message>
        <source>one gain would take its peaks past %1 dBTP</source>
        <translation>un gain unique porterait ses crêtes au-delà de %1 dBTP</translation>
    </message>
    <message>
        <source>its loudness range is wider than %1 LU</source>
        <translation>sa plage de sonie dépasse %1 LU</translation>
    </message>
    <message>
        <source>%1: ffmpeg normalized it dynamically (its level follows the music, its peaks are limited), as %2</source>
        <translation>%1 : ffmpeg l’a normalisé de façon dynamique (le niveau suit la musique, les crêtes sont limitées), car %2</translation>
    </message>
    <message>
        <source>The loudness was not measured before the conversion</source>
        <translation>La sonie n’a pas été mesurée avant la conversion</translation>
    </message>
</context>
<context>
    <name>LoudnessTarget</name>
    <message>
        <source>Off</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>−14 LUFS (streaming)</source>
        <translation>−14 LUFS (streaming)</translation>
    </message>
    <message>
        <source>−16 LUFS (podcasts)</source>
        <translation>−16 LUFS (podcasts)</translation>
    </message>
    <message>
        <source>−18 LUFS (ReplayGain)</source>
        <translation>−18 LUFS (ReplayGain)</translation>
    </message>
    <message>
        <source>−23 LUFS (broadcast)</source>
        <translation>−23 LUFS (diffusion)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n fichier</numerusform>
            <numerusform>%n fichiers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n companion file(s) copied</source>
        <translation>
            <numerusform> · %n fichier associé copié</numerusform>
            <numerusform> · %n fichiers associés copiés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n note(s)</source>
        <translation>
            <numerusform> · %n remarque</numerusform>
            <numerusform> · %n remarques</numerusform>
        </translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>This build cannot update itself.</source>
        <translation>Cette version ne peut pas se mettre à jour elle-même.</translation>
    </message>
    <message>
        <source>More Commands</source>
        <translation>Autres commandes</translation>
    </message>
</context>
<context>
    <name>MediaProbe</name>
    <message numerus="yes">
        <source>The analysis gave no answer for %1 seconds and was stopped</source>
        <translation>
            <numerusform>L&apos;analyse n&apos;a pas répondu pendant %1 seconde et a été arrêtée</numerusform>
            <numerusform>L&apos;analyse n&apos;a pas répondu pendant %1 secondes et a été arrêtée</numerusform>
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
        <translation>Stéréo</translation>
    </message>
    <message numerus="yes">
        <source>%n channels</source>
        <translation>
            <numerusform>%n canal</numerusform>
            <numerusform>%n canaux</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NamePatternError</name>
    <message>
        <source>The name pattern is empty</source>
        <translation>Le modèle de nom est vide</translation>
    </message>
    <message>
        <source>A field of the name pattern is not closed with }</source>
        <translation>Un champ du modèle de nom n’est pas fermé par }</translation>
    </message>
    <message>
        <source>{%1} is not a field of the name pattern</source>
        <translation>{%1} n’est pas un champ du modèle de nom</translation>
    </message>
    <message>
        <source>{%1}: only {track} and {disc} are padded, with a width such as {track:02}</source>
        <translation>{%1} : seuls {track} et {disc} sont complétés, avec une largeur comme {track:02}</translation>
    </message>
    <message>
        <source>The name pattern has an empty folder (a / at an end or two in a row)</source>
        <translation>Le modèle de nom a un dossier vide (un / à une extrémité ou deux de suite)</translation>
    </message>
    <message>
        <source>The name pattern may not have a folder or name that is . or ..</source>
        <translation>Le modèle de nom ne peut pas avoir de dossier ou de nom . ou ..</translation>
    </message>
</context>
<context>
    <name>NamePatternPicker</name>
    <message>
        <source>Output names</source>
        <translation>Noms des fichiers convertis</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Fields: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename}; {track:02} pads with zeros, and / makes a folder.</source>
        <translation>Champs : {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename} ; {track:02} complète avec des zéros, et / crée un dossier.</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Replace characters other systems cannot store</source>
        <translation>Remplacer les caractères refusés par d’autres systèmes</translation>
    </message>
    <message>
        <source>For FAT and exFAT disks and Windows shares: &lt; &gt; : &quot; | ? * \ become _, and names do not end in a dot or a space. On by default for a custom destination.</source>
        <translation>Pour les disques FAT et exFAT et les partages Windows : &lt; &gt; : &quot; | ? * \ deviennent _, et les noms ne finissent ni par un point ni par une espace. Activé par défaut pour un dossier de destination choisi.</translation>
    </message>
    <message>
        <source>Add a file to see an example of its name.</source>
        <translation>Ajoutez un fichier pour voir un exemple de son nom.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemple : %1</translation>
    </message>
</context>
<context>
    <name>NamePreset</name>
    <message>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Artist/Album/01 Title</source>
        <translation>Artiste/Album/01 Titre</translation>
    </message>
    <message>
        <source>Artist - Title</source>
        <translation>Artiste - Titre</translation>
    </message>
    <message>
        <source>Album/01 Title</source>
        <translation>Album/01 Titre</translation>
    </message>
</context>
<context>
    <name>NormalizationPicker</name>
    <message>
        <source>Loudness</source>
        <translation>Sonie</translation>
    </message>
    <message>
        <source>Normalize loudness</source>
        <translation>Normaliser la sonie</translation>
    </message>
    <message>
        <source>Keep each album&apos;s relative levels</source>
        <translation>Garder les niveaux relatifs de chaque album</translation>
    </message>
    <message>
        <source>The files of one folder get one gain, from their loudness together.</source>
        <translation>Les fichiers d’un même dossier reçoivent un seul gain, calculé sur leur sonie commune.</translation>
    </message>
    <message>
        <source>%1 is a video format: its files are converted without normalizing.</source>
        <translation>%1 est un format vidéo : ses fichiers sont convertis sans normalisation.</translation>
    </message>
    <message>
        <source>Normalized %1 files will not be bit-identical to their sources.</source>
        <translation>Les fichiers %1 normalisés ne seront pas identiques bit à bit à leurs sources.</translation>
    </message>
    <message>
        <source>Each file is measured first, then converted at the chosen loudness with its true peak at most −1 dBTP. Audio formats only.</source>
        <translation>Chaque fichier est d’abord mesuré, puis converti à la sonie choisie, sa crête vraie à −1 dBTP au plus. Formats audio uniquement.</translation>
    </message>
</context>
<context>
    <name>OutputFileError</name>
    <message>
        <source>The output folder could not be created</source>
        <translation>Le dossier de destination n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>A file with the output&apos;s name already exists</source>
        <translation>Un fichier portant le nom du résultat existe déjà</translation>
    </message>
    <message>
        <source>The converted file could not be given its name</source>
        <translation>Le fichier converti n&apos;a pas pu recevoir son nom</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
</context>
<context>
    <name>OutputFinisher</name>
    <message>
        <source>The dates of %1 could not be kept: %2</source>
        <translation>Les dates de %1 n’ont pas pu être conservées : %2</translation>
    </message>
</context>
<context>
    <name>OutputFormat</name>
    <message>
        <source>High</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>GIF animé</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Identique à la source</translation>
    </message>
    <message>
        <source>No re-encoding</source>
        <translation>Sans réencodage</translation>
    </message>
</context>
<context>
    <name>OutputVerification</name>
    <message>
        <source>Nothing could be converted: the source is too short or damaged</source>
        <translation>Rien n&apos;a pu être converti : la source est trop courte ou endommagée</translation>
    </message>
    <message>
        <source>The converted file has no audio: the source may be damaged</source>
        <translation>Le fichier converti n&apos;a pas de son : la source est peut-être endommagée</translation>
    </message>
    <message>
        <source>The converted file has no video: the source may be damaged</source>
        <translation>Le fichier converti n&apos;a pas de vidéo : la source est peut-être endommagée</translation>
    </message>
    <message>
        <source>The converted file is gone: %1: %2</source>
        <translation>Le fichier converti a disparu : %1 : %2</translation>
    </message>
    <message>
        <source>The converted file reads as %1 long, but %2 were written: its header cannot hold that length</source>
        <translation>Le fichier converti se lit comme durant %1, mais %2 ont été écrites : son en-tête ne peut pas contenir cette durée</translation>
    </message>
</context>
<context>
    <name>PartFileJournal</name>
    <message>
        <source>The journal folder %1 cannot be written (%2): files left unfinished by a crash will not be cleaned up at the next start</source>
        <translation>Le dossier du journal %1 ne peut pas être écrit (%2) : les fichiers laissés inachevés par un plantage ne seront pas nettoyés au prochain démarrage</translation>
    </message>
</context>
<context>
    <name>ProbeError</name>
    <message>
        <source>Unrecognized file</source>
        <translation>Fichier non reconnu</translation>
    </message>
    <message>
        <source>The file has no audio or video</source>
        <translation>Le fichier ne contient ni audio ni vidéo</translation>
    </message>
</context>
<context>
    <name>ProbeOutput</name>
    <message>
        <source>The analysis report is not valid: %1 should be %2.</source>
        <translation>Le rapport d&apos;analyse n&apos;est pas valide : %1 devrait être %2.</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>une chaîne</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un nombre</translation>
    </message>
    <message>
        <source>a whole number within 64 bits</source>
        <translation>un nombre entier sur 64 bits</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>un objet</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>un tableau</translation>
    </message>
    <message>
        <source>The analysis report is not valid: %1 should not be null.</source>
        <translation>Le rapport d&apos;analyse n&apos;est pas valide : %1 ne devrait pas être nul.</translation>
    </message>
    <message>
        <source>present</source>
        <translation>présent</translation>
    </message>
    <message>
        <source>The analysis report is not valid JSON: %1 at offset %2.</source>
        <translation>Le rapport d&apos;analyse n&apos;est pas du JSON valide : %1 à la position %2.</translation>
    </message>
    <message>
        <source>The analysis report is not valid: the document should be an object.</source>
        <translation>Le rapport d&apos;analyse n&apos;est pas valide : le document devrait être un objet.</translation>
    </message>
</context>
<context>
    <name>ProcessRunner</name>
    <message numerus="yes">
        <source>No output for %1 seconds: the program was stopped</source>
        <translation>
            <numerusform>Aucune sortie pendant %1 seconde : le programme a été arrêté</numerusform>
            <numerusform>Aucune sortie pendant %1 secondes : le programme a été arrêté</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PropertyList</name>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>larger than 1 MiB</source>
        <translation>plus de 1 Mio</translation>
    </message>
    <message>
        <source>not a property list with a dictionary at its top</source>
        <translation>pas une liste de propriétés avec un dictionnaire à sa racine</translation>
    </message>
</context>
<context>
    <name>RecoveredOutputsBanner</name>
    <message numerus="yes">
        <source>%n files converted before Pelorin stopped were finished.</source>
        <translation>
            <numerusform>%n fichier converti avant l’arrêt de Pelorin a été finalisé.</numerusform>
            <numerusform>%n fichiers convertis avant l’arrêt de Pelorin ont été finalisés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show List…</source>
        <translation>Afficher la liste…</translation>
    </message>
    <message>
        <source>Lists the finished files and where they are</source>
        <translation>Liste les fichiers finalisés et leur emplacement</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Dismiss the finished files notice</source>
        <translation>Fermer l’avis sur les fichiers finalisés</translation>
    </message>
    <message>
        <source>Files finished after an interruption</source>
        <translation>Fichiers finalisés après une interruption</translation>
    </message>
    <message>
        <source>Finished Files</source>
        <translation>Fichiers finalisés</translation>
    </message>
    <message>
        <source>Finished files</source>
        <translation>Fichiers finalisés</translation>
    </message>
</context>
<context>
    <name>ReplayGainMode</name>
    <message>
        <source>No ReplayGain</source>
        <translation>Sans ReplayGain</translation>
    </message>
    <message>
        <source>ReplayGain per track</source>
        <translation>ReplayGain par piste</translation>
    </message>
    <message>
        <source>ReplayGain per track and album</source>
        <translation>ReplayGain par piste et par album</translation>
    </message>
</context>
<context>
    <name>ReplayGainWriter</name>
    <message>
        <source>The ReplayGain values could not be written: %1</source>
        <translation>Les valeurs ReplayGain n’ont pas pu être écrites : %1</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Show Converted File in File Manager</source>
        <translation>Afficher le fichier converti dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Show Original in File Manager</source>
        <translation>Afficher l&apos;original dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Show Details…</source>
        <translation>Afficher les détails…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Convertir la sélection</translation>
    </message>
    <message>
        <source>Convert This File</source>
        <translation>Convertir ce fichier</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Retirer de la liste</translation>
    </message>
</context>
<context>
    <name>ScanProblem</name>
    <message>
        <source>The file name cannot be read: rename it and add it again</source>
        <translation>Le nom du fichier est illisible : renommez-le et ajoutez-le à nouveau</translation>
    </message>
    <message>
        <source>The name of a folder that holds this file cannot be read: rename it and add it again</source>
        <translation>Le nom d&apos;un dossier contenant ce fichier est illisible : renommez-le et ajoutez à nouveau le fichier</translation>
    </message>
    <message>
        <source>This is not a regular file (it is a pipe, socket or device) and cannot be converted</source>
        <translation>Ce n&apos;est pas un fichier ordinaire (c&apos;est un tube, un socket ou un périphérique) et il ne peut pas être converti</translation>
    </message>
    <message>
        <source>This is a playlist, which only names other files: add those files instead</source>
        <translation>C&apos;est une liste de lecture, qui ne fait que nommer d&apos;autres fichiers : ajoutez plutôt ces fichiers</translation>
    </message>
    <message>
        <source>This is the folder the converted files go to: it is not searched</source>
        <translation>C&apos;est le dossier où vont les fichiers convertis : il n&apos;est pas parcouru</translation>
    </message>
    <message>
        <source>This is not a file on this computer: open its share in the file manager, so it is mounted, or copy the file here</source>
        <translation>Ce n’est pas un fichier de cet ordinateur : ouvrez son partage dans le gestionnaire de fichiers pour qu’il soit monté, ou copiez le fichier ici</translation>
    </message>
</context>
<context>
    <name>SettingsError</name>
    <message>
        <source>Your settings could not be saved to %1</source>
        <translation>Vos paramètres n&apos;ont pas pu être enregistrés dans %1</translation>
    </message>
</context>
<context>
    <name>SettingsErrorBanner</name>
    <message>
        <source>Your choices still apply until Pelorin quits.</source>
        <translation>Vos choix restent valables jusqu&apos;à la fermeture de Pelorin.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Préférences non enregistrées</translation>
    </message>
    <message>
        <source>Dismiss the settings notice</source>
        <translation>Fermer l’avis sur les préférences</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>No working VA-API encoder was found: video is encoded in software.</source>
        <translation>Aucun encodeur VA-API fonctionnel n&apos;a été trouvé : la vidéo est encodée par logiciel.</translation>
    </message>
    <message>
        <source>H.264 and HEVC are encoded by the graphics chip: much faster, with slightly larger files at the same quality.</source>
        <translation>H.264 et HEVC sont encodés par la puce graphique : beaucoup plus rapide, avec des fichiers un peu plus gros à qualité égale.</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (build %2)</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Pas encore vérifié</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation>Vous avez la dernière version</translation>
    </message>
    <message>
        <source>Downloading version %1…</source>
        <translation>Téléchargement de la version %1…</translation>
    </message>
    <message>
        <source>Version %1 is ready</source>
        <translation>La version %1 est prête</translation>
    </message>
    <message>
        <source>Installing version %1…</source>
        <translation>Installation de la version %1…</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation>Conversions simultanées</translation>
    </message>
    <message>
        <source>Hardware acceleration (VA-API)</source>
        <translation>Accélération matérielle (VA-API)</translation>
    </message>
    <message>
        <source>Keep subfolders</source>
        <translation>Conserver les sous-dossiers</translation>
    </message>
    <message>
        <source>With a custom destination folder, recreates the structure of the added folders.</source>
        <translation>Avec un dossier de destination personnalisé, reproduit la structure des dossiers ajoutés.</translation>
    </message>
    <message>
        <source>Play a sound when finished</source>
        <translation>Émettre un son à la fin</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Mises à jour</translation>
    </message>
    <message>
        <source>Install updates automatically</source>
        <translation>Installer les mises à jour automatiquement</translation>
    </message>
    <message>
        <source>Updates download in the background and install when you quit the app.</source>
        <translation>Les mises à jour sont téléchargées en arrière-plan et installées lorsque vous quittez l&apos;application.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Vérifier maintenant</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
    <message>
        <source>ffmpeg</source>
        <translation>ffmpeg</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Use Automatic Detection</source>
        <translation>Utiliser la détection automatique</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>Rechercher à nouveau</translation>
    </message>
    <message>
        <source>Updates come from your system&apos;s package manager.</source>
        <translation>Les mises à jour proviennent du gestionnaire de paquets de votre système.</translation>
    </message>
    <message>
        <source>This build cannot update itself</source>
        <translation>Cette version ne peut pas se mettre à jour elle-même</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message>
        <source>Built into the app</source>
        <translation>Intégré à l&apos;application</translation>
    </message>
    <message>
        <source>Keep the source&apos;s dates</source>
        <translation>Conserver les dates de la source</translation>
    </message>
    <message>
        <source>Each converted file gets the modification date of the file it was made from.</source>
        <translation>Chaque fichier converti reçoit la date de modification du fichier dont il provient.</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Ignorer les fichiers déjà convertis</translation>
    </message>
    <message>
        <source>A file whose converted file is already there, at least as new, is not converted again.</source>
        <translation>Un fichier dont le fichier converti existe déjà, au moins aussi récent, n’est pas converti à nouveau.</translation>
    </message>
    <message>
        <source>Copy covers, lyrics and cue sheets</source>
        <translation>Copier pochettes, paroles et fichiers cue</translation>
    </message>
    <message>
        <source>Cover images, .lrc and .cue files beside the music are copied too; a cue sheet then names the converted files.</source>
        <translation>Les pochettes et les fichiers .lrc et .cue à côté de la musique sont aussi copiés ; un fichier cue nomme alors les fichiers convertis.</translation>
    </message>
    <message>
        <source>Write ReplayGain values</source>
        <translation>Écrire les valeurs ReplayGain</translation>
    </message>
    <message>
        <source>Each file&apos;s loudness is measured while it converts and written into FLAC, Ogg, Opus, MP3, AIFF and WMA files, so players can even out the volume.</source>
        <translation>La sonie de chaque fichier est mesurée pendant sa conversion et écrite dans les fichiers FLAC, Ogg, Opus, MP3, AIFF et WMA, pour que les lecteurs égalisent le volume.</translation>
    </message>
    <message>
        <source>Album values for each folder</source>
        <translation>Valeurs d’album pour chaque dossier</translation>
    </message>
    <message>
        <source>The files of one folder, or the tracks of one cue sheet, also get their loudness together; they take their names once the last of them is converted.</source>
        <translation>Les fichiers d’un même dossier, ou les pistes d’une même feuille de cue, reçoivent aussi leur sonie d’ensemble ; ils prennent leur nom une fois le dernier d’entre eux converti.</translation>
    </message>
    <message>
        <source>Cue sheet encoding</source>
        <translation>Encodage des fichiers cue</translation>
    </message>
    <message>
        <source>For cue sheets not written in UTF-8. Automatic reads them as Western (Windows-1252). Applies to albums added after the change.</source>
        <translation>Pour les fichiers cue qui ne sont pas écrits en UTF-8. Automatique les lit comme Occidental (Windows-1252). S’applique aux albums ajoutés après le changement.</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>About Pelorin</source>
        <translation>À propos de Pelorin</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Converts audio and video files in batches with ffmpeg.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Convertit des fichiers audio et vidéo par lots avec ffmpeg.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>SkippedFilesBanner</name>
    <message>
        <source>Show List…</source>
        <translation>Afficher la liste…</translation>
    </message>
    <message>
        <source>Lists the skipped files and why each was skipped</source>
        <translation>Liste les fichiers ignorés et la raison de chacun</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Dismiss the skipped files notice</source>
        <translation>Fermer l’avis sur les fichiers ignorés</translation>
    </message>
    <message>
        <source>Skipped files</source>
        <translation>Fichiers ignorés</translation>
    </message>
    <message numerus="yes">
        <source>%n files from the added folders were skipped: they are not audio or video files.</source>
        <translation>
            <numerusform>%n fichier des dossiers ajoutés a été ignoré : ce n’est pas un fichier audio ou vidéo.</numerusform>
            <numerusform>%n fichiers des dossiers ajoutés ont été ignorés : ce ne sont pas des fichiers audio ou vidéo.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Skipped Files</source>
        <translation>Fichiers ignorés</translation>
    </message>
    <message>
        <source>Skipped files and reasons</source>
        <translation>Fichiers ignorés et raisons</translation>
    </message>
    <message numerus="yes">
        <source>%n addresses were not added: Pelorin converts files on this computer.</source>
        <translation>
            <numerusform>%n adresse n’a pas été ajoutée : Pelorin convertit les fichiers de cet ordinateur.</numerusform>
            <numerusform>%n adresses n’ont pas été ajoutées : Pelorin convertit les fichiers de cet ordinateur.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders could not be read.</source>
        <translation>
            <numerusform>%n dossier n’a pas pu être lu.</numerusform>
            <numerusform>%n dossiers n’ont pas pu être lus.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>%n fichier n’a pas pu être lu.</numerusform>
            <numerusform>%n fichiers n’ont pas pu être lus.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders were not searched: the converted files go there.</source>
        <translation>
            <numerusform>%n dossier n’a pas été parcouru : les fichiers convertis y vont.</numerusform>
            <numerusform>%n dossiers n’ont pas été parcourus : les fichiers convertis y vont.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlists were skipped: add the files they list instead.</source>
        <translation>
            <numerusform>%n liste de lecture a été ignorée : ajoutez plutôt les fichiers qu’elle nomme.</numerusform>
            <numerusform>%n listes de lecture ont été ignorées : ajoutez plutôt les fichiers qu’elles nomment.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cue sheets could not be read.</source>
        <translation>
            <numerusform>%n feuille CUE n’a pas pu être lue.</numerusform>
            <numerusform>%n feuilles CUE n’ont pas pu être lues.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Pelorin %1 (build %2)
</source>
        <translation>Pelorin %1 (build %2)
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
        <translation>Utilisation : %1 [FICHIER | DOSSIER]...
Convertit des fichiers audio et vidéo dans d&apos;autres formats. Les fichiers et dossiers indiqués sont
ajoutés à la liste de la fenêtre de Pelorin ; si Pelorin est déjà lancé, ils sont ajoutés à sa fenêtre.

Options :
  -h, --help     Afficher cette aide et quitter
  -v, --version  Afficher la version et le build et quitter
  --             Traiter chaque argument suivant comme un fichier ou un dossier
</translation>
    </message>
    <message>
        <source>Not added to the running Pelorin (not a file on this computer): %1
</source>
        <translation>Non ajouté au Pelorin déjà ouvert (ce n’est pas un fichier de cet ordinateur) : %1
</translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message>
        <source>Zero KB</source>
        <translation>Zéro ko</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n octet</numerusform>
            <numerusform>%n octets</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 ko</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 To</translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation>%1 Po</translation>
    </message>
    <message>
        <source>%1 EB</source>
        <translation>%1 Eo</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>En file d&apos;attente</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
</context>
<context>
    <name>UpdateArchive</name>
    <message>
        <source>unknown archive error</source>
        <translation>erreur d&apos;archive inconnue</translation>
    </message>
    <message>
        <source>the folder %1 cannot be used</source>
        <translation>le dossier %1 ne peut pas être utilisé</translation>
    </message>
    <message>
        <source>the archive cannot be read from its start</source>
        <translation>l&apos;archive ne peut pas être lue depuis son début</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>not a zip archive: %1</source>
        <translation>pas une archive zip : %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 entries</source>
        <translation>
            <numerusform>plus de %1 entrée</numerusform>
            <numerusform>plus de %1 entrées</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not a plain relative path</source>
        <translation>l&apos;entrée %1 n&apos;est pas un simple chemin relatif</translation>
    </message>
    <message>
        <source>the entry %1 is not inside %2</source>
        <translation>l&apos;entrée %1 n&apos;est pas dans %2</translation>
    </message>
    <message>
        <source>the archive names %1 more than once</source>
        <translation>l&apos;archive nomme %1 plus d&apos;une fois</translation>
    </message>
    <message>
        <source>%1 is a hard link</source>
        <translation>%1 est un lien physique</translation>
    </message>
    <message>
        <source>%1 is neither a folder, a file nor a symbolic link</source>
        <translation>%1 n&apos;est ni un dossier, ni un fichier, ni un lien symbolique</translation>
    </message>
    <message>
        <source>%1 is set-uid or set-gid</source>
        <translation>%1 est set-uid ou set-gid</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 bytes unpacked</source>
        <translation>
            <numerusform>plus de %1 octet décompressé</numerusform>
            <numerusform>plus de %1 octets décompressés</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not the one the zip directory names there</source>
        <translation>l&apos;entrée %1 n&apos;est pas celle que le répertoire zip nomme à cet endroit</translation>
    </message>
    <message>
        <source>the zip directory names entries the archive does not hold</source>
        <translation>le répertoire zip nomme des entrées que l&apos;archive ne contient pas</translation>
    </message>
    <message>
        <source>the zip directory cannot be read</source>
        <translation>le répertoire zip est illisible</translation>
    </message>
    <message>
        <source>the zip directory names %1 where the entry itself names %2</source>
        <translation>le répertoire zip nomme %1 là où l&apos;entrée elle-même nomme %2</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Pelorin %1 is ready and will install when you quit.</source>
        <translation>Pelorin %1 est prêt et sera installé lorsque vous quitterez.</translation>
    </message>
    <message>
        <source>Pelorin %1 is ready to install.</source>
        <translation>Pelorin %1 est prêt à être installé.</translation>
    </message>
    <message>
        <source>Update ready</source>
        <translation>Mise à jour prête</translation>
    </message>
</context>
<context>
    <name>UpdateBundle</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>The Contents/Info.plist of %1 cannot be read: %2</source>
        <translation>Le fichier Contents/Info.plist de %1 est illisible : %2</translation>
    </message>
    <message>
        <source>The bundle identifier of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>L&apos;identifiant de %1 est « %2 », et non « %3 »</translation>
    </message>
    <message>
        <source>The build of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>Le build de %1 est « %2 », et non « %3 »</translation>
    </message>
    <message>
        <source>%1 has no program Contents/MacOS/Pelorin</source>
        <translation>%1 n&apos;a pas de programme Contents/MacOS/Pelorin</translation>
    </message>
    <message>
        <source>The seal of %1 does not verify: %2</source>
        <translation>Le sceau de %1 n&apos;est pas valide : %2</translation>
    </message>
    <message>
        <source>The archive is not a regular file</source>
        <translation>L&apos;archive n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The archive is refused: %1</source>
        <translation>L&apos;archive est refusée : %1</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>Impossible de décompresser la mise à jour : %1</translation>
    </message>
</context>
<context>
    <name>UpdateManifest</name>
    <message>
        <source>The update manifest has no &quot;%1&quot;</source>
        <translation>Le manifeste de mise à jour ne contient pas « %1 »</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; in the update manifest is not %2</source>
        <translation>La valeur de « %1 » dans le manifeste de mise à jour n&apos;est pas %2</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>un texte</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>un nombre entier</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>Le manifeste de mise à jour n&apos;est pas du JSON valide : %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>Le manifeste de mise à jour n&apos;est pas un objet JSON</translation>
    </message>
</context>
<context>
    <name>UpdatePublicKey</name>
    <message>
        <source>The public key is not base64 text</source>
        <translation>La clé publique n&apos;est pas un texte base64</translation>
    </message>
    <message>
        <source>The public key is not 32 bytes long</source>
        <translation>La clé publique ne fait pas 32 octets</translation>
    </message>
    <message>
        <source>The public key is not a valid Ed25519 key</source>
        <translation>La clé publique n&apos;est pas une clé Ed25519 valide</translation>
    </message>
</context>
<context>
    <name>UpdateSignature</name>
    <message>
        <source>The version of the update holds a control character</source>
        <translation>La version de la mise à jour contient un caractère de contrôle</translation>
    </message>
    <message>
        <source>The minimum system of the update holds a control character</source>
        <translation>Le système minimal de la mise à jour contient un caractère de contrôle</translation>
    </message>
    <message>
        <source>The release notes of the update hold a control character</source>
        <translation>Les notes de version de la mise à jour contiennent un caractère de contrôle</translation>
    </message>
    <message>
        <source>The digest of the update is not 64 hexadecimal digits</source>
        <translation>L&apos;empreinte de la mise à jour n&apos;est pas composée de 64 chiffres hexadécimaux</translation>
    </message>
    <message>
        <source>The update manifest is larger than 1 MiB</source>
        <translation>Le manifeste de mise à jour dépasse 1 Mio</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>Le manifeste de mise à jour n&apos;est pas du JSON valide : %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>Le manifeste de mise à jour n&apos;est pas un objet JSON</translation>
    </message>
    <message>
        <source>The size of the update is not above 0</source>
        <translation>La taille de la mise à jour n&apos;est pas supérieure à 0</translation>
    </message>
    <message>
        <source>The build number of the update is not above 0</source>
        <translation>Le numéro de build de la mise à jour n&apos;est pas supérieur à 0</translation>
    </message>
    <message>
        <source>The update manifest is not signed</source>
        <translation>Le manifeste de mise à jour n&apos;est pas signé</translation>
    </message>
    <message>
        <source>The update manifest is not signed with the update key</source>
        <translation>Le manifeste de mise à jour n&apos;est pas signé avec la clé de mise à jour</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>This copy has no key to verify updates</source>
        <translation>Cette copie n&apos;a pas de clé pour vérifier les mises à jour</translation>
    </message>
    <message>
        <source>This copy is not an installed app</source>
        <translation>Cette copie n&apos;est pas une application installée</translation>
    </message>
    <message>
        <source>Move Pelorin to the Applications folder to receive updates</source>
        <translation>Déplacez Pelorin dans le dossier Applications pour recevoir les mises à jour</translation>
    </message>
    <message>
        <source>Cannot write to %1: update by hand</source>
        <translation>Impossible d&apos;écrire dans %1 : mettez à jour manuellement</translation>
    </message>
    <message>
        <source>The update server offers an older version (%1) than one already verified: not installing it</source>
        <translation>Le serveur de mise à jour propose une version (%1) plus ancienne qu&apos;une version déjà vérifiée : elle ne sera pas installée</translation>
    </message>
    <message>
        <source>Version %1 requires glibc %2</source>
        <translation>La version %1 nécessite glibc %2</translation>
    </message>
    <message>
        <source>The update server sent an invalid response</source>
        <translation>Le serveur de mise à jour a envoyé une réponse non valide</translation>
    </message>
    <message numerus="yes">
        <source>The update server is not responding: no complete answer within %1 seconds</source>
        <translation>
            <numerusform>Le serveur de mise à jour ne répond pas : aucune réponse complète en %1 seconde</numerusform>
            <numerusform>Le serveur de mise à jour ne répond pas : aucune réponse complète en %1 secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>The update server is not responding: %1</source>
        <translation>Le serveur de mise à jour ne répond pas : %1</translation>
    </message>
    <message>
        <source>The update server returned an error</source>
        <translation>Le serveur de mise à jour a renvoyé une erreur</translation>
    </message>
    <message>
        <source>The update on the server is not signed with the Pelorin key: not installing it</source>
        <translation>La mise à jour sur le serveur n&apos;est pas signée avec la clé de Pelorin : elle ne sera pas installée</translation>
    </message>
    <message>
        <source>Update installed: reopen Pelorin by hand (%1)</source>
        <translation>Mise à jour installée : rouvrez Pelorin manuellement (%1)</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>Impossible de créer %1 : %2</translation>
    </message>
    <message>
        <source>The downloaded update does not match the signed one: discarding it</source>
        <translation>La mise à jour téléchargée ne correspond pas à celle qui est signée : elle est abandonnée</translation>
    </message>
    <message numerus="yes">
        <source>Could not download the update: the update server is too slow (less than %1 bytes a second over %2 seconds)</source>
        <translation>
            <numerusform>Impossible de télécharger la mise à jour : le serveur de mise à jour est trop lent (moins de %1 octets par seconde sur %2 seconde)</numerusform>
            <numerusform>Impossible de télécharger la mise à jour : le serveur de mise à jour est trop lent (moins de %1 octets par seconde sur %2 secondes)</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not download the update: %1</source>
        <translation>Impossible de télécharger la mise à jour : %1</translation>
    </message>
    <message>
        <source>The server did not provide the update</source>
        <translation>Le serveur n&apos;a pas fourni la mise à jour</translation>
    </message>
    <message>
        <source>The update does not contain Pelorin build %1</source>
        <translation>La mise à jour ne contient pas le build %1 de Pelorin</translation>
    </message>
    <message>
        <source>The app in the update is damaged (invalid code signature)</source>
        <translation>L&apos;application contenue dans la mise à jour est endommagée (signature de code non valide)</translation>
    </message>
    <message>
        <source>Could not extract the update</source>
        <translation>Impossible d&apos;extraire la mise à jour</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>Impossible de décompresser la mise à jour : %1</translation>
    </message>
    <message>
        <source>Version %1 could not be installed: %2</source>
        <translation>La version %1 n&apos;a pas pu être installée : %2</translation>
    </message>
</context>
<context>
    <name>VideoResolution</name>
    <message>
        <source>Original resolution</source>
        <translation>Résolution d&apos;origine</translation>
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
        <translation>Ajouter des fichiers…</translation>
    </message>
    <message>
        <source>Add files or folders</source>
        <translation>Ajouter des fichiers ou des dossiers</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Retirer de la liste</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Retirer de la liste les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert the files</source>
        <translation>Convertir les fichiers</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Convertir la sélection</translation>
    </message>
    <message>
        <source>Convert only the selected files</source>
        <translation>Convertir uniquement les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Hold the running conversions</source>
        <translation>Mettre en pause les conversions en cours</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop converting</source>
        <translation>Arrêter la conversion</translation>
    </message>
    <message>
        <source>Clear Converted</source>
        <translation>Retirer les fichiers convertis</translation>
    </message>
    <message>
        <source>Remove the converted files from the list</source>
        <translation>Retirer de la liste les fichiers convertis</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Vider la liste</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Afficher les échecs</translation>
    </message>
    <message>
        <source>Select the files that failed</source>
        <translation>Sélectionner les fichiers en échec</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Redémarrer maintenant</translation>
    </message>
    <message>
        <source>Install the downloaded update and restart Pelorin</source>
        <translation>Installer la mise à jour téléchargée et redémarrer Pelorin</translation>
    </message>
</context>
<context>
    <name>WindowQuestions</name>
    <message>
        <source>Their incomplete files will be deleted.</source>
        <translation>Leurs fichiers incomplets seront supprimés.</translation>
    </message>
    <message numerus="yes">
        <source>Clear the list and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Vider la liste et arrêter %n conversion ?</numerusform>
            <numerusform>Vider la liste et arrêter %n conversions ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vider la liste</translation>
    </message>
    <message numerus="yes">
        <source>Remove the files and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Retirer les fichiers et arrêter %n conversion ?</numerusform>
            <numerusform>Retirer les fichiers et arrêter %n conversions ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Conversion in progress</source>
        <translation>Conversion en cours</translation>
    </message>
    <message>
        <source>If you quit now, running conversions will stop and incomplete files will be deleted.</source>
        <translation>Si vous quittez maintenant, les conversions en cours seront arrêtées et les fichiers incomplets supprimés.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message numerus="yes">
        <source>Convert all %n again as %1?</source>
        <translation>
            <numerusform>Convertir à nouveau le fichier en %1 ?</numerusform>
            <numerusform>Convertir à nouveau les %n fichiers en %1 ?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n of the converted files again as %1?</source>
        <translation>
            <numerusform>Convertir à nouveau %n des fichiers convertis en %1 ?</numerusform>
            <numerusform>Convertir à nouveau %n des fichiers convertis en %1 ?</numerusform>
        </translation>
    </message>
    <message>
        <source>The files converted before stay; the new ones get names of their own.</source>
        <translation>Les fichiers déjà convertis sont conservés ; les nouveaux reçoivent leur propre nom.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed file(s) will be tried again too.</source>
        <translation>
            <numerusform>%n fichier en échec sera aussi réessayé.</numerusform>
            <numerusform>%n fichiers en échec seront aussi réessayés.</numerusform>
        </translation>
    </message>
    <message>
        <source>Convert Again</source>
        <translation>Convertir à nouveau</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
</TS>
