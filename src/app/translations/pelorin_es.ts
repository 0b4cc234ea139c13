<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AddFilesDialog</name>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Audio and video files (%1)</source>
        <translation>Archivos de audio y vídeo (%1)</translation>
    </message>
    <message>
        <source>Audio files (%1)</source>
        <translation>Archivos de audio (%1)</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>Archivos de vídeo (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Choose audio and video files or folders to convert</source>
        <translation>Elija archivos de audio y vídeo o carpetas para convertir</translation>
    </message>
</context>
<context>
    <name>AlbumGain</name>
    <message>
        <source>The album values of %1 cover %2 of its %3 files: the others were not converted.</source>
        <translation>Los valores de álbum de %1 abarcan %2 de sus %3 archivos: los demás no se convirtieron.</translation>
    </message>
</context>
<context>
    <name>AppPanels</name>
    <message>
        <source>No ffmpeg in This Folder</source>
        <translation>No hay ffmpeg en esta carpeta</translation>
    </message>
    <message>
        <source>%1 does not hold both ffmpeg and ffprobe. Choose the folder that holds them; until then the tools in use stay.</source>
        <translation>%1 no contiene ffmpeg y ffprobe a la vez. Elija la carpeta que los contiene; mientras tanto se siguen usando las herramientas actuales.</translation>
    </message>
    <message>
        <source>Folder for the converted files</source>
        <translation>Carpeta para los archivos convertidos</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Select the ffmpeg executable or the folder containing ffmpeg and ffprobe</source>
        <translation>Seleccione el ejecutable de ffmpeg o la carpeta que contiene ffmpeg y ffprobe</translation>
    </message>
</context>
<context>
    <name>AudioChannels</name>
    <message>
        <source>Original channels</source>
        <translation>Canales originales</translation>
    </message>
</context>
<context>
    <name>AudioSampleRate</name>
    <message>
        <source>Original sample rate</source>
        <translation>Frecuencia de muestreo original</translation>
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
        <translation>Convirtiendo archivos de audio y vídeo</translation>
    </message>
</context>
<context>
    <name>BatchStatusText</name>
    <message>
        <source>Stopping…</source>
        <translation>Deteniendo…</translation>
    </message>
    <message>
        <source>Paused: %1 of %2</source>
        <translation>En pausa: %1 de %2</translation>
    </message>
    <message>
        <source>Converting: %1 of %2</source>
        <translation>Convirtiendo: %1 de %2</translation>
    </message>
    <message>
        <source>Paused: %1 of %2 converted</source>
        <translation>En pausa: %1 de %2 convertidos</translation>
    </message>
    <message>
        <source>Converting %1 of %2</source>
        <translation>Convirtiendo %1 de %2</translation>
    </message>
    <message>
        <source>%1, about %2 left</source>
        <translation>%1, quedan unos %2</translation>
    </message>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n convertido</numerusform>
            <numerusform>%n convertidos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fallido</numerusform>
            <numerusform>%n fallidos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Conversión terminada con fallos</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversión terminada</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Mostrar fallidos</translation>
    </message>
</context>
<context>
    <name>BundleReplacement</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 no es un archivo normal</translation>
    </message>
    <message>
        <source>Could not replace %1: %2</source>
        <translation>No se pudo reemplazar %1: %2</translation>
    </message>
    <message>
        <source>Another copy of Pelorin is installing an update</source>
        <translation>Otra copia de Pelorin está instalando una actualización</translation>
    </message>
</context>
<context>
    <name>BundleSeal</name>
    <message>
        <source>The bundle folder</source>
        <translation>La carpeta de la aplicación</translation>
    </message>
    <message>
        <source>%1 has the set-uid or set-gid bit</source>
        <translation>%1 tiene el bit set-uid o set-gid</translation>
    </message>
    <message>
        <source>%1 can be written by anyone</source>
        <translation>%1 puede ser modificado por cualquiera</translation>
    </message>
    <message>
        <source>%1 has another hard link</source>
        <translation>%1 tiene otro enlace duro</translation>
    </message>
    <message>
        <source>%1 is not a folder that can be read: %2</source>
        <translation>%1 no es una carpeta legible: %2</translation>
    </message>
    <message>
        <source>Could not examine %1: %2</source>
        <translation>No se pudo examinar %1: %2</translation>
    </message>
    <message>
        <source>Could not list %1: %2</source>
        <translation>No se pudo listar %1: %2</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 es demasiado grande</translation>
    </message>
    <message>
        <source>%1 is nested too deeply</source>
        <translation>%1 está anidado a demasiada profundidad</translation>
    </message>
    <message>
        <source>The link %1 leads out of the bundle or round in a circle</source>
        <translation>El enlace %1 sale de la aplicación o forma un círculo</translation>
    </message>
    <message>
        <source>%1 changed while it was being read</source>
        <translation>%1 cambió mientras se leía</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>No se pudo abrir %1: %2</translation>
    </message>
    <message>
        <source>Could not read the link %1: %2</source>
        <translation>No se pudo leer el enlace %1: %2</translation>
    </message>
    <message>
        <source>The link %1 points to an absolute path</source>
        <translation>El enlace %1 apunta a una ruta absoluta</translation>
    </message>
    <message>
        <source>%1 is neither a file, a folder nor a link</source>
        <translation>%1 no es un archivo, una carpeta ni un enlace</translation>
    </message>
    <message>
        <source>%1 is not an application bundle: it has no Contents folder</source>
        <translation>%1 no es una aplicación: no tiene carpeta Contents</translation>
    </message>
    <message>
        <source>%1 is not part of the seal</source>
        <translation>%1 no forma parte del sello</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 no es un archivo normal</translation>
    </message>
    <message>
        <source>The seal is incomplete</source>
        <translation>El sello está incompleto</translation>
    </message>
    <message>
        <source>Could not open %1</source>
        <translation>No se pudo abrir %1</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>%1 is missing or differs from the sealed one</source>
        <translation>%1 falta o difiere del sellado</translation>
    </message>
    <message>
        <source>The bundle does not match its seal</source>
        <translation>La aplicación no coincide con su sello</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>La clave privada no es una clave Ed25519 en bruto de 32 bytes</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>No se pudo crear %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>%1 has no seal</source>
        <translation>%1 no tiene sello</translation>
    </message>
    <message>
        <source>The seal&apos;s signature is not base64</source>
        <translation>La firma del sello no está en base64</translation>
    </message>
    <message>
        <source>The seal is not signed with this key</source>
        <translation>El sello no está firmado con esta clave</translation>
    </message>
</context>
<context>
    <name>CompanionFiles</name>
    <message>
        <source>%1 was not copied: %2</source>
        <translation>%1 no se copió: %2</translation>
    </message>
</context>
<context>
    <name>ConversionBar</name>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Frecuencia de muestreo</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Frecuencia de muestreo</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canales</translation>
    </message>
    <message>
        <source>Audio channels</source>
        <translation>Canales de audio</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>Reduces the resolution (never enlarges)</source>
        <translation>Reduce la resolución (nunca la amplía)</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Guardar en</translation>
    </message>
    <message>
        <source>Same folder as source</source>
        <translation>La misma carpeta que el original</translation>
    </message>
    <message>
        <source>Custom folder</source>
        <translation>Carpeta personalizada</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Cambiar…</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Progreso del lote</translation>
    </message>
    <message>
        <source>Open %1 in File Manager</source>
        <translation>Abrir %1 en el gestor de archivos</translation>
    </message>
    <message>
        <source>Stop converting (%1)</source>
        <translation>Detener la conversión (%1)</translation>
    </message>
    <message>
        <source>Convert the files (%1)</source>
        <translation>Convertir los archivos (%1)</translation>
    </message>
    <message>
        <source>Go on converting (%1)</source>
        <translation>Continuar la conversión (%1)</translation>
    </message>
    <message>
        <source>Hold the running conversions (%1)</source>
        <translation>Pausar las conversiones en curso (%1)</translation>
    </message>
    <message>
        <source>Waiting for the stopped conversions to end</source>
        <translation>Esperando a que terminen las conversiones detenidas</translation>
    </message>
    <message>
        <source>%1 —</source>
        <translation>%1 —</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) cannot be converted to %2</source>
        <translation>
            <numerusform>No se puede convertir a %2: %1 de %n archivo</numerusform>
            <numerusform>No se pueden convertir a %2: %1 de %n archivos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConversionError</name>
    <message>
        <source>The file has no audio tracks</source>
        <translation>El archivo no tiene pistas de audio</translation>
    </message>
    <message>
        <source>The file has no video</source>
        <translation>El archivo no tiene vídeo</translation>
    </message>
    <message>
        <source>AIFF files cannot hold more than 4 GB; this one would be about %1 GB: choose WAV or FLAC</source>
        <translation>Los archivos AIFF no pueden contener más de 4 GB; este ocuparía unos %1 GB: elija WAV o FLAC</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>The converted file&apos;s name would be too long for its folder (%1 bytes, at most %2): %3</source>
        <translation>El nombre del archivo convertido sería demasiado largo para su carpeta (%1 bytes, como máximo %2): %3</translation>
    </message>
    <message>
        <source>The destination cannot hold the character %1 in a file name: %2</source>
        <translation>El destino no admite el carácter %1 en un nombre de archivo: %2</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>ffmpeg no informó de la sonoridad que midió.</translation>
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
        <translation>Centroeuropeo</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cirílico</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griego</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turco</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebreo</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Árabe</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Báltico</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonés</translation>
    </message>
    <message>
        <source>Chinese, Simplified</source>
        <translation>Chino simplificado</translation>
    </message>
    <message>
        <source>Chinese, Traditional</source>
        <translation>Chino tradicional</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Coreano</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automática</translation>
    </message>
</context>
<context>
    <name>CueSheetError</name>
    <message>
        <source>The cue sheet is not a text file</source>
        <translation>La hoja CUE no es un archivo de texto</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet cannot be read</source>
        <translation>No se puede leer la línea %1 de la hoja CUE</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet is out of order</source>
        <translation>La línea %1 de la hoja CUE está fuera de orden</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet has no start (INDEX 01)</source>
        <translation>La pista %1 de la hoja CUE no tiene inicio (INDEX 01)</translation>
    </message>
    <message>
        <source>The cue sheet lists no tracks</source>
        <translation>La hoja CUE no enumera ninguna pista</translation>
    </message>
</context>
<context>
    <name>CueTrackRef</name>
    <message>
        <source>The file has no audio to cut tracks from</source>
        <translation>El archivo no tiene audio del que cortar pistas</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet starts after the end of the file</source>
        <translation>La pista %1 de la hoja CUE empieza después del final del archivo</translation>
    </message>
</context>
<context>
    <name>DescriptorLimit</name>
    <message>
        <source>Fewer conversions at once: the limit of open files (%1) is reached</source>
        <translation>Menos conversiones a la vez: se ha alcanzado el límite de archivos abiertos (%1)</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Media Converter</source>
        <translation>Conversor multimedia</translation>
    </message>
    <message>
        <source>Convert audio and video files in batches</source>
        <translation>Convertir archivos de audio y vídeo por lotes</translation>
    </message>
    <message>
        <source>convert;transcode;audio;video;mp3;mp4;flac;ffmpeg;</source>
        <extracomment>Search words of the menu entry, each ended by a semicolon; keep the format names.</extracomment>
        <translation>convertir;transcodificar;audio;vídeo;mp3;mp4;flac;ffmpeg;</translation>
    </message>
    <message>
        <source>Pelorin converts batches of audio and video files into other formats. Drop files or whole folders on it, pick one of eighteen formats with a quality preset, choose where the results go, and press Convert.</source>
        <translation>Pelorin convierte lotes de archivos de audio y vídeo a otros formatos. Suelte en él archivos o carpetas enteras, elija uno de los dieciocho formatos con un ajuste de calidad, indique adónde van los resultados y pulse Convertir.</translation>
    </message>
    <message>
        <source>Every file is analysed as soon as it is added, by a helper built on the libraries of ffmpeg, and the analysis is kept, so the same files added again are ready at once. Several ffmpeg processes run at once, with live progress for each file and for the whole batch.</source>
        <translation>Cada archivo se analiza en cuanto se añade, con un programa auxiliar basado en las bibliotecas de ffmpeg, y el análisis se guarda, así que los mismos archivos añadidos de nuevo están listos al instante. Varios procesos de ffmpeg se ejecutan a la vez, con el progreso en directo de cada archivo y de todo el lote.</translation>
    </message>
    <message>
        <source>MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA and AC3 audio</source>
        <translation>Audio en MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA y AC3</translation>
    </message>
    <message>
        <source>MP4 (H.264 or HEVC), MOV (ProRes), MKV, WebM, AVI, WMV video and animated GIF</source>
        <translation>Vídeo en MP4 (H.264 o HEVC), MOV (ProRes), MKV, WebM, AVI, WMV y GIF animado</translation>
    </message>
    <message>
        <source>Resolution, sample rate and channels, and video encoded on the graphics chip through VA-API</source>
        <translation>Resolución, frecuencia de muestreo y canales, y vídeo codificado en el chip gráfico mediante VA-API</translation>
    </message>
    <message>
        <source>Results beside each source or in one folder, keeping the structure of the added folders</source>
        <translation>Resultados junto a cada original o en una carpeta, conservando la estructura de las carpetas añadidas</translation>
    </message>
    <message>
        <source>Nothing is ever overwritten, and unfinished outputs are deleted</source>
        <translation>Nunca se sobrescribe nada, y las salidas sin terminar se eliminan</translation>
    </message>
    <message>
        <source>The same conversions from the command line with pelorin-cli</source>
        <translation>Las mismas conversiones desde la línea de órdenes con pelorin-cli</translation>
    </message>
    <message>
        <source>The main window converting a batch</source>
        <translation>La ventana principal convirtiendo un lote</translation>
    </message>
</context>
<context>
    <name>DropPlaceholder</name>
    <message>
        <source>Drop audio and video files or folders here</source>
        <translation>Suelte aquí archivos de audio y vídeo o carpetas</translation>
    </message>
    <message>
        <source>Subfolders are included.</source>
        <translation>Se incluyen las subcarpetas.</translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation>Elegir archivos…</translation>
    </message>
</context>
<context>
    <name>Ed25519</name>
    <message>
        <source>The cryptography library could not be initialised</source>
        <translation>No se pudo inicializar la biblioteca criptográfica</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>La clave privada no es una clave Ed25519 en bruto de 32 bytes</translation>
    </message>
    <message>
        <source>Signing failed</source>
        <translation>Falló la firma</translation>
    </message>
</context>
<context>
    <name>FFmpegError</name>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversión detenida</translation>
    </message>
</context>
<context>
    <name>FFmpegJob</name>
    <message>
        <source>ffmpeg exited with an error (code %1)</source>
        <translation>ffmpeg terminó con un error (código %1)</translation>
    </message>
    <message>
        <source>ffmpeg was stopped by signal %1 (%2)</source>
        <translation>ffmpeg fue detenido por la señal %1 (%2)</translation>
    </message>
    <message>
        <source>The source file changed while it was being converted: %1</source>
        <translation>El archivo original cambió durante la conversión: %1</translation>
    </message>
</context>
<context>
    <name>FFmpegMissingBanner</name>
    <message>
        <source>ffmpeg not found</source>
        <translation>No se encontró ffmpeg</translation>
    </message>
    <message>
        <source>Install it from a terminal: %1</source>
        <translation>Instálelo desde una terminal: %1</translation>
    </message>
    <message>
        <source>Install ffmpeg with your distribution&apos;s package manager.</source>
        <translation>Instale ffmpeg con el gestor de paquetes de su distribución.</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Copiar la orden</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Elegir…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Intentar de nuevo</translation>
    </message>
    <message>
        <source>Choose the folder that holds ffmpeg</source>
        <translation>Elegir la carpeta que contiene ffmpeg</translation>
    </message>
    <message>
        <source>Look for ffmpeg again</source>
        <translation>Buscar ffmpeg de nuevo</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
</context>
<context>
    <name>FailureDetailsDialog</name>
    <message>
        <source>Why %1 Failed</source>
        <translation>Por qué falló %1</translation>
    </message>
    <message>
        <source>Failure details</source>
        <translation>Detalles del fallo</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copies the details to the clipboard</source>
        <translation>Copia los detalles al portapapeles</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Orden:</translation>
    </message>
    <message>
        <source>Last lines from ffmpeg:</source>
        <translation>Últimas líneas de ffmpeg:</translation>
    </message>
</context>
<context>
    <name>FileListAccessible</name>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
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
        <translation>Analizando…</translation>
    </message>
    <message>
        <source>Already converted → %1</source>
        <translation>Ya convertido → %1</translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation>Ya convertido</translation>
    </message>
    <message>
        <source>Waiting for ffmpeg: see the notice above the list</source>
        <translation>Esperando a ffmpeg: vea el aviso sobre la lista</translation>
    </message>
    <message>
        <source>%1, waiting for ffmpeg</source>
        <translation>%1, esperando a ffmpeg</translation>
    </message>
    <message>
        <source>%1, analyzing</source>
        <translation>%1, analizando</translation>
    </message>
    <message>
        <source>%1, converting, %2 percent</source>
        <translation>%1, convirtiendo, %2 por ciento</translation>
    </message>
    <message>
        <source>%1, converted to %2</source>
        <translation>%1, convertido a %2</translation>
    </message>
    <message>
        <source>%1, converted</source>
        <translation>%1, convertido</translation>
    </message>
    <message>
        <source>%1, failed: %2</source>
        <translation>%1, falló: %2</translation>
    </message>
    <message>
        <source>%1
Click the warning sign, double-click or press Enter for the details.</source>
        <translation>%1
Haga clic en la señal de advertencia, doble clic o pulse Intro para ver los detalles.</translation>
    </message>
    <message>
        <source>→ %1 · %2</source>
        <translation>→ %1 · %2</translation>
    </message>
    <message>
        <source>No video for %1</source>
        <translation>Sin vídeo para %1</translation>
    </message>
    <message>
        <source>No sound for %1</source>
        <translation>Sin sonido para %1</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>No video</source>
        <translation>Sin vídeo</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Sin sonido</translation>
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
        <translation>Archivos</translation>
    </message>
</context>
<context>
    <name>FileRowDelegate</name>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>FreedesktopNotifier</name>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
</context>
<context>
    <name>LaunchPreparation</name>
    <message>
        <source>File not analyzed</source>
        <translation>Archivo no analizado</translation>
    </message>
</context>
<context>
    <name>Loudness</name>
    <message>
        <source>%1 LUFS, peak %2 dBTP</source>
        <translation>%1 LUFS, pico %2 dBTP</translation>
    </message>
</context>
<context>
    <name>LoudnessMeasurements</name>
    <message>
        <source>The loudness could not be measured: %1</source>
        <translation>No se pudo medir la sonoridad: %1</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>ffmpeg no informó de la sonoridad que midió.</translation>
    </message>
    <message>
        <source>%1: the album is raised by %2 dB, to %3 LUFS rather than %4, so that its loudest peak stays at %5 dBTP</source>
        <translation>%1: el álbum se sube %2 dB, a %3 LUFS en lugar de %4, para que su pico más alto se quede en %5 dBTP</translation>
    </message>
    <message>
        <source>%1 is silent: it is converted without a gain</source>
        <translation>%1 está en silencio: se convierte sin ganancia</translation>
    </message>
    <message>
        <source>one gain would take its peaks past %1 dBTP</source>
        <translation>una sola ganancia llevaría sus picos por encima de %1 dBTP</translation>
    </message>
    <message>
        <source>its loudness range is wider than %1 LU</source>
        <translation>su rango de sonoridad supera %1 LU</translation>
    </message>
    <message>
        <source>%1: ffmpeg normalized it dynamically (its level follows the music, its peaks are limited), as %2</source>
        <translation>%1: ffmpeg lo normalizó de forma dinámica (el nivel sigue a la música, los picos se limitan), ya que %2</translation>
    </message>
    <message>
        <source>The loudness was not measured before the conversion</source>
        <translation>La sonoridad no se midió antes de la conversión</translation>
    </message>
</context>
<context>
    <name>LoudnessTarget</name>
    <message>
        <source>Off</source>
        <translation>Desactivada</translation>
    </message>
    <message>
        <source>−14 LUFS (streaming)</source>
        <translation>−14 LUFS (streaming)</translation>
    </message>
    <message>
        <source>−16 LUFS (podcasts)</source>
        <translation>−16 LUFS (pódcasts)</translation>
    </message>
    <message>
        <source>−18 LUFS (ReplayGain)</source>
        <translation>−18 LUFS (ReplayGain)</translation>
    </message>
    <message>
        <source>−23 LUFS (broadcast)</source>
        <translation>−23 LUFS (radiodifusión)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n archivo</numerusform>
            <numerusform>%n archivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n companion file(s) copied</source>
        <translation>
            <numerusform> · %n archivo complementario copiado</numerusform>
            <numerusform> · %n archivos complementarios copiados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n note(s)</source>
        <translation>
            <numerusform> · %n nota</numerusform>
            <numerusform> · %n notas</numerusform>
        </translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>This build cannot update itself.</source>
        <translation>Esta compilación no puede actualizarse sola.</translation>
    </message>
    <message>
        <source>More Commands</source>
        <translation>Más órdenes</translation>
    </message>
</context>
<context>
    <name>MediaProbe</name>
    <message numerus="yes">
        <source>The analysis gave no answer for %1 seconds and was stopped</source>
        <translation>
            <numerusform>El análisis no respondió durante %1 segundo y se detuvo</numerusform>
            <numerusform>El análisis no respondió durante %1 segundos y se detuvo</numerusform>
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
        <translation>Estéreo</translation>
    </message>
    <message numerus="yes">
        <source>%n channels</source>
        <translation>
            <numerusform>%n canal</numerusform>
            <numerusform>%n canales</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NamePatternError</name>
    <message>
        <source>The name pattern is empty</source>
        <translation>El patrón de nombre está vacío</translation>
    </message>
    <message>
        <source>A field of the name pattern is not closed with }</source>
        <translation>Un campo del patrón de nombre no se cierra con }</translation>
    </message>
    <message>
        <source>{%1} is not a field of the name pattern</source>
        <translation>{%1} no es un campo del patrón de nombre</translation>
    </message>
    <message>
        <source>{%1}: only {track} and {disc} are padded, with a width such as {track:02}</source>
        <translation>{%1}: solo {track} y {disc} se rellenan, con un ancho como {track:02}</translation>
    </message>
    <message>
        <source>The name pattern has an empty folder (a / at an end or two in a row)</source>
        <translation>El patrón de nombre tiene una carpeta vacía (una / en un extremo o dos seguidas)</translation>
    </message>
    <message>
        <source>The name pattern may not have a folder or name that is . or ..</source>
        <translation>El patrón de nombre no puede tener una carpeta o un nombre . o ..</translation>
    </message>
</context>
<context>
    <name>NamePatternPicker</name>
    <message>
        <source>Output names</source>
        <translation>Nombres de salida</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Fields: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename}; {track:02} pads with zeros, and / makes a folder.</source>
        <translation>Campos: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename}; {track:02} rellena con ceros, y / crea una carpeta.</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Patrón</translation>
    </message>
    <message>
        <source>Replace characters other systems cannot store</source>
        <translation>Reemplazar caracteres que otros sistemas no pueden guardar</translation>
    </message>
    <message>
        <source>For FAT and exFAT disks and Windows shares: &lt; &gt; : &quot; | ? * \ become _, and names do not end in a dot or a space. On by default for a custom destination.</source>
        <translation>Para discos FAT y exFAT y recursos compartidos de Windows: &lt; &gt; : &quot; | ? * \ pasan a ser _, y los nombres no terminan en punto ni en espacio. Activado por omisión con una carpeta de destino propia.</translation>
    </message>
    <message>
        <source>Add a file to see an example of its name.</source>
        <translation>Añada un archivo para ver un ejemplo de su nombre.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Ejemplo: %1</translation>
    </message>
</context>
<context>
    <name>NamePreset</name>
    <message>
        <source>File name</source>
        <translation>Nombre del archivo</translation>
    </message>
    <message>
        <source>Artist/Album/01 Title</source>
        <translation>Artista/Álbum/01 Título</translation>
    </message>
    <message>
        <source>Artist - Title</source>
        <translation>Artista - Título</translation>
    </message>
    <message>
        <source>Album/01 Title</source>
        <translation>Álbum/01 Título</translation>
    </message>
</context>
<context>
    <name>NormalizationPicker</name>
    <message>
        <source>Loudness</source>
        <translation>Sonoridad</translation>
    </message>
    <message>
        <source>Normalize loudness</source>
        <translation>Normalizar la sonoridad</translation>
    </message>
    <message>
        <source>Keep each album&apos;s relative levels</source>
        <translation>Mantener los niveles relativos de cada álbum</translation>
    </message>
    <message>
        <source>The files of one folder get one gain, from their loudness together.</source>
        <translation>Los archivos de una carpeta reciben una sola ganancia, según su sonoridad en conjunto.</translation>
    </message>
    <message>
        <source>%1 is a video format: its files are converted without normalizing.</source>
        <translation>%1 es un formato de vídeo: sus archivos se convierten sin normalizar.</translation>
    </message>
    <message>
        <source>Normalized %1 files will not be bit-identical to their sources.</source>
        <translation>Los archivos %1 normalizados no serán idénticos bit a bit a sus fuentes.</translation>
    </message>
    <message>
        <source>Each file is measured first, then converted at the chosen loudness with its true peak at most −1 dBTP. Audio formats only.</source>
        <translation>Cada archivo se mide primero y luego se convierte a la sonoridad elegida, con su pico real a −1 dBTP como máximo. Solo formatos de audio.</translation>
    </message>
</context>
<context>
    <name>OutputFileError</name>
    <message>
        <source>The output folder could not be created</source>
        <translation>No se pudo crear la carpeta de destino</translation>
    </message>
    <message>
        <source>A file with the output&apos;s name already exists</source>
        <translation>Ya existe un archivo con el nombre del resultado</translation>
    </message>
    <message>
        <source>The converted file could not be given its name</source>
        <translation>No se pudo dar su nombre al archivo convertido</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
</context>
<context>
    <name>OutputFinisher</name>
    <message>
        <source>The dates of %1 could not be kept: %2</source>
        <translation>No se pudieron conservar las fechas de %1: %2</translation>
    </message>
</context>
<context>
    <name>OutputFormat</name>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>GIF animado</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Igual que el original</translation>
    </message>
    <message>
        <source>No re-encoding</source>
        <translation>Sin recodificar</translation>
    </message>
</context>
<context>
    <name>OutputVerification</name>
    <message>
        <source>Nothing could be converted: the source is too short or damaged</source>
        <translation>No se pudo convertir nada: el original es demasiado corto o está dañado</translation>
    </message>
    <message>
        <source>The converted file has no audio: the source may be damaged</source>
        <translation>El archivo convertido no tiene audio: puede que el original esté dañado</translation>
    </message>
    <message>
        <source>The converted file has no video: the source may be damaged</source>
        <translation>El archivo convertido no tiene vídeo: puede que el original esté dañado</translation>
    </message>
    <message>
        <source>The converted file is gone: %1: %2</source>
        <translation>El archivo convertido ha desaparecido: %1: %2</translation>
    </message>
    <message>
        <source>The converted file reads as %1 long, but %2 were written: its header cannot hold that length</source>
        <translation>El archivo convertido se lee con una duración de %1, pero se escribieron %2: su cabecera no puede contener esa duración</translation>
    </message>
</context>
<context>
    <name>PartFileJournal</name>
    <message>
        <source>The journal folder %1 cannot be written (%2): files left unfinished by a crash will not be cleaned up at the next start</source>
        <translation>No se puede escribir en la carpeta del diario %1 (%2): los archivos que un cierre inesperado deje a medias no se limpiarán en el próximo inicio</translation>
    </message>
</context>
<context>
    <name>ProbeError</name>
    <message>
        <source>Unrecognized file</source>
        <translation>Archivo no reconocido</translation>
    </message>
    <message>
        <source>The file has no audio or video</source>
        <translation>El archivo no tiene audio ni vídeo</translation>
    </message>
</context>
<context>
    <name>ProbeOutput</name>
    <message>
        <source>The analysis report is not valid: %1 should be %2.</source>
        <translation>El informe de análisis no es válido: %1 debería ser %2.</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>una cadena</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>un número</translation>
    </message>
    <message>
        <source>a whole number within 64 bits</source>
        <translation>un número entero de 64 bits</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>un objeto</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>una lista</translation>
    </message>
    <message>
        <source>The analysis report is not valid: %1 should not be null.</source>
        <translation>El informe de análisis no es válido: %1 no debería ser nulo.</translation>
    </message>
    <message>
        <source>present</source>
        <translation>presente</translation>
    </message>
    <message>
        <source>The analysis report is not valid JSON: %1 at offset %2.</source>
        <translation>El informe de análisis no es JSON válido: %1 en la posición %2.</translation>
    </message>
    <message>
        <source>The analysis report is not valid: the document should be an object.</source>
        <translation>El informe de análisis no es válido: el documento debería ser un objeto.</translation>
    </message>
</context>
<context>
    <name>ProcessRunner</name>
    <message numerus="yes">
        <source>No output for %1 seconds: the program was stopped</source>
        <translation>
            <numerusform>Sin salida durante %1 segundo: se detuvo el programa</numerusform>
            <numerusform>Sin salida durante %1 segundos: se detuvo el programa</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PropertyList</name>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>larger than 1 MiB</source>
        <translation>mayor de 1 MiB</translation>
    </message>
    <message>
        <source>not a property list with a dictionary at its top</source>
        <translation>no es una lista de propiedades con un diccionario en su raíz</translation>
    </message>
</context>
<context>
    <name>RecoveredOutputsBanner</name>
    <message numerus="yes">
        <source>%n files converted before Pelorin stopped were finished.</source>
        <translation>
            <numerusform>Se terminó %n archivo convertido antes de que Pelorin se detuviera.</numerusform>
            <numerusform>Se terminaron %n archivos convertidos antes de que Pelorin se detuviera.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show List…</source>
        <translation>Mostrar lista…</translation>
    </message>
    <message>
        <source>Lists the finished files and where they are</source>
        <translation>Muestra los archivos terminados y dónde están</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Dismiss the finished files notice</source>
        <translation>Descartar el aviso de archivos terminados</translation>
    </message>
    <message>
        <source>Files finished after an interruption</source>
        <translation>Archivos terminados tras una interrupción</translation>
    </message>
    <message>
        <source>Finished Files</source>
        <translation>Archivos terminados</translation>
    </message>
    <message>
        <source>Finished files</source>
        <translation>Archivos terminados</translation>
    </message>
</context>
<context>
    <name>ReplayGainMode</name>
    <message>
        <source>No ReplayGain</source>
        <translation>Sin ReplayGain</translation>
    </message>
    <message>
        <source>ReplayGain per track</source>
        <translation>ReplayGain por pista</translation>
    </message>
    <message>
        <source>ReplayGain per track and album</source>
        <translation>ReplayGain por pista y álbum</translation>
    </message>
</context>
<context>
    <name>ReplayGainWriter</name>
    <message>
        <source>The ReplayGain values could not be written: %1</source>
        <translation>No se pudieron escribir los valores de ReplayGain: %1</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Show Converted File in File Manager</source>
        <translation>Mostrar el archivo convertido en el gestor de archivos</translation>
    </message>
    <message>
        <source>Show Original in File Manager</source>
        <translation>Mostrar el original en el gestor de archivos</translation>
    </message>
    <message>
        <source>Show Details…</source>
        <translation>Mostrar detalles…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Intentar de nuevo</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Convertir selección</translation>
    </message>
    <message>
        <source>Convert This File</source>
        <translation>Convertir este archivo</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Quitar de la lista</translation>
    </message>
</context>
<context>
    <name>ScanProblem</name>
    <message>
        <source>The file name cannot be read: rename it and add it again</source>
        <translation>No se puede leer el nombre del archivo: cámbiele el nombre y añádalo de nuevo</translation>
    </message>
    <message>
        <source>The name of a folder that holds this file cannot be read: rename it and add it again</source>
        <translation>No se puede leer el nombre de una carpeta que contiene este archivo: cámbiele el nombre y añada el archivo de nuevo</translation>
    </message>
    <message>
        <source>This is not a regular file (it is a pipe, socket or device) and cannot be converted</source>
        <translation>No es un archivo normal (es una tubería, un socket o un dispositivo) y no se puede convertir</translation>
    </message>
    <message>
        <source>This is a playlist, which only names other files: add those files instead</source>
        <translation>Es una lista de reproducción, que solo nombra otros archivos: añada esos archivos en su lugar</translation>
    </message>
    <message>
        <source>This is the folder the converted files go to: it is not searched</source>
        <translation>Esta es la carpeta a la que van los archivos convertidos: no se examina</translation>
    </message>
    <message>
        <source>This is not a file on this computer: open its share in the file manager, so it is mounted, or copy the file here</source>
        <translation>No es un archivo de este equipo: abra su recurso compartido en el gestor de archivos para que se monte, o copie el archivo aquí</translation>
    </message>
</context>
<context>
    <name>SettingsError</name>
    <message>
        <source>Your settings could not be saved to %1</source>
        <translation>No se pudo guardar su configuración en %1</translation>
    </message>
</context>
<context>
    <name>SettingsErrorBanner</name>
    <message>
        <source>Your choices still apply until Pelorin quits.</source>
        <translation>Sus elecciones siguen vigentes hasta que Pelorin se cierre.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Preferencias no guardadas</translation>
    </message>
    <message>
        <source>Dismiss the settings notice</source>
        <translation>Descartar el aviso de las preferencias</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Preferences</source>
        <translation>Preferencias</translation>
    </message>
    <message>
        <source>No working VA-API encoder was found: video is encoded in software.</source>
        <translation>No se encontró ningún codificador VA-API que funcione: el vídeo se codifica por software.</translation>
    </message>
    <message>
        <source>H.264 and HEVC are encoded by the graphics chip: much faster, with slightly larger files at the same quality.</source>
        <translation>H.264 y HEVC los codifica el chip gráfico: mucho más rápido, con archivos algo más grandes a la misma calidad.</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versión %1 (compilación %2)</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Aún no comprobado</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation>Tiene la última versión</translation>
    </message>
    <message>
        <source>Downloading version %1…</source>
        <translation>Descargando la versión %1…</translation>
    </message>
    <message>
        <source>Version %1 is ready</source>
        <translation>La versión %1 está lista</translation>
    </message>
    <message>
        <source>Installing version %1…</source>
        <translation>Instalando la versión %1…</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversión</translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation>Conversiones simultáneas</translation>
    </message>
    <message>
        <source>Hardware acceleration (VA-API)</source>
        <translation>Aceleración por hardware (VA-API)</translation>
    </message>
    <message>
        <source>Keep subfolders</source>
        <translation>Conservar las subcarpetas</translation>
    </message>
    <message>
        <source>With a custom destination folder, recreates the structure of the added folders.</source>
        <translation>Con una carpeta de destino personalizada, recrea la estructura de las carpetas añadidas.</translation>
    </message>
    <message>
        <source>Play a sound when finished</source>
        <translation>Reproducir un sonido al terminar</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>Install updates automatically</source>
        <translation>Instalar las actualizaciones automáticamente</translation>
    </message>
    <message>
        <source>Updates download in the background and install when you quit the app.</source>
        <translation>Las actualizaciones se descargan en segundo plano y se instalan al salir de la aplicación.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Comprobar ahora</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Reiniciar ahora</translation>
    </message>
    <message>
        <source>ffmpeg</source>
        <translation>ffmpeg</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Elegir…</translation>
    </message>
    <message>
        <source>Use Automatic Detection</source>
        <translation>Usar la detección automática</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>Buscar de nuevo</translation>
    </message>
    <message>
        <source>Updates come from your system&apos;s package manager.</source>
        <translation>Las actualizaciones llegan a través del gestor de paquetes de su sistema.</translation>
    </message>
    <message>
        <source>This build cannot update itself</source>
        <translation>Esta compilación no puede actualizarse sola</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>No encontrado</translation>
    </message>
    <message>
        <source>Built into the app</source>
        <translation>Integrado en la aplicación</translation>
    </message>
    <message>
        <source>Keep the source&apos;s dates</source>
        <translation>Conservar las fechas del original</translation>
    </message>
    <message>
        <source>Each converted file gets the modification date of the file it was made from.</source>
        <translation>Cada archivo convertido recibe la fecha de modificación del archivo del que procede.</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Omitir archivos ya convertidos</translation>
    </message>
    <message>
        <source>A file whose converted file is already there, at least as new, is not converted again.</source>
        <translation>Un archivo cuyo archivo convertido ya existe y es al menos igual de reciente no se vuelve a convertir.</translation>
    </message>
    <message>
        <source>Copy covers, lyrics and cue sheets</source>
        <translation>Copiar portadas, letras y hojas cue</translation>
    </message>
    <message>
        <source>Cover images, .lrc and .cue files beside the music are copied too; a cue sheet then names the converted files.</source>
        <translation>También se copian las portadas y los archivos .lrc y .cue junto a la música; una hoja cue nombra entonces los archivos convertidos.</translation>
    </message>
    <message>
        <source>Write ReplayGain values</source>
        <translation>Escribir los valores de ReplayGain</translation>
    </message>
    <message>
        <source>Each file&apos;s loudness is measured while it converts and written into FLAC, Ogg, Opus, MP3, AIFF and WMA files, so players can even out the volume.</source>
        <translation>La sonoridad de cada archivo se mide mientras se convierte y se escribe en los archivos FLAC, Ogg, Opus, MP3, AIFF y WMA, para que los reproductores igualen el volumen.</translation>
    </message>
    <message>
        <source>Album values for each folder</source>
        <translation>Valores de álbum para cada carpeta</translation>
    </message>
    <message>
        <source>The files of one folder, or the tracks of one cue sheet, also get their loudness together; they take their names once the last of them is converted.</source>
        <translation>Los archivos de una carpeta, o las pistas de una hoja cue, reciben también su sonoridad conjunta; toman su nombre cuando el último de ellos se ha convertido.</translation>
    </message>
    <message>
        <source>Cue sheet encoding</source>
        <translation>Codificación de las hojas cue</translation>
    </message>
    <message>
        <source>For cue sheets not written in UTF-8. Automatic reads them as Western (Windows-1252). Applies to albums added after the change.</source>
        <translation>Para hojas cue que no están escritas en UTF-8. Automática las lee como Occidental (Windows-1252). Se aplica a los álbumes añadidos después del cambio.</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>About Pelorin</source>
        <translation>Acerca de Pelorin</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Converts audio and video files in batches with ffmpeg.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Convierte archivos de audio y vídeo por lotes con ffmpeg.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>SkippedFilesBanner</name>
    <message>
        <source>Show List…</source>
        <translation>Mostrar lista…</translation>
    </message>
    <message>
        <source>Lists the skipped files and why each was skipped</source>
        <translation>Muestra los archivos omitidos y por qué se omitió cada uno</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>Dismiss the skipped files notice</source>
        <translation>Descartar el aviso de archivos omitidos</translation>
    </message>
    <message>
        <source>Skipped files</source>
        <translation>Archivos omitidos</translation>
    </message>
    <message numerus="yes">
        <source>%n files from the added folders were skipped: they are not audio or video files.</source>
        <translation>
            <numerusform>Se omitió %n archivo de las carpetas añadidas: no es un archivo de audio o vídeo.</numerusform>
            <numerusform>Se omitieron %n archivos de las carpetas añadidas: no son archivos de audio o vídeo.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Skipped Files</source>
        <translation>Archivos omitidos</translation>
    </message>
    <message>
        <source>Skipped files and reasons</source>
        <translation>Archivos omitidos y motivos</translation>
    </message>
    <message numerus="yes">
        <source>%n addresses were not added: Pelorin converts files on this computer.</source>
        <translation>
            <numerusform>No se añadió %n dirección: Pelorin convierte archivos de este equipo.</numerusform>
            <numerusform>No se añadieron %n direcciones: Pelorin convierte archivos de este equipo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders could not be read.</source>
        <translation>
            <numerusform>No se pudo leer %n carpeta.</numerusform>
            <numerusform>No se pudieron leer %n carpetas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>No se pudo leer %n archivo.</numerusform>
            <numerusform>No se pudieron leer %n archivos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders were not searched: the converted files go there.</source>
        <translation>
            <numerusform>No se examinó %n carpeta: allí van los archivos convertidos.</numerusform>
            <numerusform>No se examinaron %n carpetas: allí van los archivos convertidos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlists were skipped: add the files they list instead.</source>
        <translation>
            <numerusform>Se omitió %n lista de reproducción: añada en su lugar los archivos que nombra.</numerusform>
            <numerusform>Se omitieron %n listas de reproducción: añada en su lugar los archivos que nombran.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cue sheets could not be read.</source>
        <translation>
            <numerusform>No se pudo leer %n hoja CUE.</numerusform>
            <numerusform>No se pudieron leer %n hojas CUE.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Pelorin %1 (build %2)
</source>
        <translation>Pelorin %1 (compilación %2)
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
        <translation>Uso: %1 [ARCHIVO | CARPETA]...
Convierte archivos de audio y vídeo a otros formatos. Los archivos y carpetas indicados se añaden
a la lista de la ventana de Pelorin; si Pelorin ya está abierto, se añaden a su ventana.

Opciones:
  -h, --help     Mostrar esta ayuda y terminar
  -v, --version  Mostrar la versión y la compilación y terminar
  --             Tomar cada argumento siguiente como archivo o carpeta
</translation>
    </message>
    <message>
        <source>Not added to the running Pelorin (not a file on this computer): %1
</source>
        <translation>No se ha añadido al Pelorin en ejecución (no es un archivo de este equipo): %1
</translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message>
        <source>Zero KB</source>
        <translation>Cero KB</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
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
        <translation>Listo</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>En cola</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
</context>
<context>
    <name>UpdateArchive</name>
    <message>
        <source>unknown archive error</source>
        <translation>error de archivo comprimido desconocido</translation>
    </message>
    <message>
        <source>the folder %1 cannot be used</source>
        <translation>la carpeta %1 no se puede usar</translation>
    </message>
    <message>
        <source>the archive cannot be read from its start</source>
        <translation>el archivo comprimido no se puede leer desde el principio</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memoria insuficiente</translation>
    </message>
    <message>
        <source>not a zip archive: %1</source>
        <translation>no es un archivo zip: %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 entries</source>
        <translation>
            <numerusform>más de %1 entrada</numerusform>
            <numerusform>más de %1 entradas</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not a plain relative path</source>
        <translation>la entrada %1 no es una ruta relativa simple</translation>
    </message>
    <message>
        <source>the entry %1 is not inside %2</source>
        <translation>la entrada %1 no está dentro de %2</translation>
    </message>
    <message>
        <source>the archive names %1 more than once</source>
        <translation>el archivo comprimido nombra %1 más de una vez</translation>
    </message>
    <message>
        <source>%1 is a hard link</source>
        <translation>%1 es un enlace duro</translation>
    </message>
    <message>
        <source>%1 is neither a folder, a file nor a symbolic link</source>
        <translation>%1 no es una carpeta, un archivo ni un enlace simbólico</translation>
    </message>
    <message>
        <source>%1 is set-uid or set-gid</source>
        <translation>%1 es set-uid o set-gid</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 bytes unpacked</source>
        <translation>
            <numerusform>más de %1 byte descomprimido</numerusform>
            <numerusform>más de %1 bytes descomprimidos</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not the one the zip directory names there</source>
        <translation>la entrada %1 no es la que el directorio zip nombra ahí</translation>
    </message>
    <message>
        <source>the zip directory names entries the archive does not hold</source>
        <translation>el directorio zip nombra entradas que el archivo no contiene</translation>
    </message>
    <message>
        <source>the zip directory cannot be read</source>
        <translation>no se puede leer el directorio zip</translation>
    </message>
    <message>
        <source>the zip directory names %1 where the entry itself names %2</source>
        <translation>el directorio zip nombra %1 donde la propia entrada nombra %2</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Pelorin %1 is ready and will install when you quit.</source>
        <translation>Pelorin %1 está listo y se instalará al salir.</translation>
    </message>
    <message>
        <source>Pelorin %1 is ready to install.</source>
        <translation>Pelorin %1 está listo para instalarse.</translation>
    </message>
    <message>
        <source>Update ready</source>
        <translation>Actualización lista</translation>
    </message>
</context>
<context>
    <name>UpdateBundle</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>The Contents/Info.plist of %1 cannot be read: %2</source>
        <translation>No se puede leer Contents/Info.plist de %1: %2</translation>
    </message>
    <message>
        <source>The bundle identifier of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>El identificador de %1 es «%2», no «%3»</translation>
    </message>
    <message>
        <source>The build of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>La compilación de %1 es «%2», no «%3»</translation>
    </message>
    <message>
        <source>%1 has no program Contents/MacOS/Pelorin</source>
        <translation>%1 no tiene el programa Contents/MacOS/Pelorin</translation>
    </message>
    <message>
        <source>The seal of %1 does not verify: %2</source>
        <translation>El sello de %1 no es válido: %2</translation>
    </message>
    <message>
        <source>The archive is not a regular file</source>
        <translation>El archivo comprimido no es un archivo normal</translation>
    </message>
    <message>
        <source>The archive is refused: %1</source>
        <translation>Se rechaza el archivo comprimido: %1</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>No se pudo descomprimir la actualización: %1</translation>
    </message>
</context>
<context>
    <name>UpdateManifest</name>
    <message>
        <source>The update manifest has no &quot;%1&quot;</source>
        <translation>Al manifiesto de actualización le falta «%1»</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; in the update manifest is not %2</source>
        <translation>El valor de «%1» en el manifiesto de actualización no es %2</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>un texto</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>un número entero</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>El manifiesto de actualización no es JSON válido: %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>El manifiesto de actualización no es un objeto JSON</translation>
    </message>
</context>
<context>
    <name>UpdatePublicKey</name>
    <message>
        <source>The public key is not base64 text</source>
        <translation>La clave pública no es texto en base64</translation>
    </message>
    <message>
        <source>The public key is not 32 bytes long</source>
        <translation>La clave pública no tiene 32 bytes</translation>
    </message>
    <message>
        <source>The public key is not a valid Ed25519 key</source>
        <translation>La clave pública no es una clave Ed25519 válida</translation>
    </message>
</context>
<context>
    <name>UpdateSignature</name>
    <message>
        <source>The version of the update holds a control character</source>
        <translation>La versión de la actualización contiene un carácter de control</translation>
    </message>
    <message>
        <source>The minimum system of the update holds a control character</source>
        <translation>El sistema mínimo de la actualización contiene un carácter de control</translation>
    </message>
    <message>
        <source>The release notes of the update hold a control character</source>
        <translation>Las notas de la versión de la actualización contienen un carácter de control</translation>
    </message>
    <message>
        <source>The digest of the update is not 64 hexadecimal digits</source>
        <translation>El resumen de la actualización no tiene 64 dígitos hexadecimales</translation>
    </message>
    <message>
        <source>The update manifest is larger than 1 MiB</source>
        <translation>El manifiesto de actualización supera 1 MiB</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>El manifiesto de actualización no es JSON válido: %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>El manifiesto de actualización no es un objeto JSON</translation>
    </message>
    <message>
        <source>The size of the update is not above 0</source>
        <translation>El tamaño de la actualización no es mayor que 0</translation>
    </message>
    <message>
        <source>The build number of the update is not above 0</source>
        <translation>El número de compilación de la actualización no es mayor que 0</translation>
    </message>
    <message>
        <source>The update manifest is not signed</source>
        <translation>El manifiesto de actualización no está firmado</translation>
    </message>
    <message>
        <source>The update manifest is not signed with the update key</source>
        <translation>El manifiesto de actualización no está firmado con la clave de actualización</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>No se pudo leer %1: %2</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>This copy has no key to verify updates</source>
        <translation>Esta copia no tiene clave para verificar actualizaciones</translation>
    </message>
    <message>
        <source>This copy is not an installed app</source>
        <translation>Esta copia no es una aplicación instalada</translation>
    </message>
    <message>
        <source>Move Pelorin to the Applications folder to receive updates</source>
        <translation>Mueva Pelorin a la carpeta Aplicaciones para recibir actualizaciones</translation>
    </message>
    <message>
        <source>Cannot write to %1: update by hand</source>
        <translation>No se puede escribir en %1: actualice a mano</translation>
    </message>
    <message>
        <source>The update server offers an older version (%1) than one already verified: not installing it</source>
        <translation>El servidor de actualizaciones ofrece una versión (%1) más antigua que una ya verificada: no se instalará</translation>
    </message>
    <message>
        <source>Version %1 requires glibc %2</source>
        <translation>La versión %1 requiere glibc %2</translation>
    </message>
    <message>
        <source>The update server sent an invalid response</source>
        <translation>El servidor de actualizaciones envió una respuesta no válida</translation>
    </message>
    <message numerus="yes">
        <source>The update server is not responding: no complete answer within %1 seconds</source>
        <translation>
            <numerusform>El servidor de actualizaciones no responde: ninguna respuesta completa en %1 segundo</numerusform>
            <numerusform>El servidor de actualizaciones no responde: ninguna respuesta completa en %1 segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>The update server is not responding: %1</source>
        <translation>El servidor de actualizaciones no responde: %1</translation>
    </message>
    <message>
        <source>The update server returned an error</source>
        <translation>El servidor de actualizaciones devolvió un error</translation>
    </message>
    <message>
        <source>The update on the server is not signed with the Pelorin key: not installing it</source>
        <translation>La actualización del servidor no está firmada con la clave de Pelorin: no se instalará</translation>
    </message>
    <message>
        <source>Update installed: reopen Pelorin by hand (%1)</source>
        <translation>Actualización instalada: vuelva a abrir Pelorin a mano (%1)</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>No se pudo crear %1: %2</translation>
    </message>
    <message>
        <source>The downloaded update does not match the signed one: discarding it</source>
        <translation>La actualización descargada no coincide con la firmada: se descarta</translation>
    </message>
    <message numerus="yes">
        <source>Could not download the update: the update server is too slow (less than %1 bytes a second over %2 seconds)</source>
        <translation>
            <numerusform>No se pudo descargar la actualización: el servidor de actualizaciones es demasiado lento (menos de %1 bytes por segundo durante %2 segundo)</numerusform>
            <numerusform>No se pudo descargar la actualización: el servidor de actualizaciones es demasiado lento (menos de %1 bytes por segundo durante %2 segundos)</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not download the update: %1</source>
        <translation>No se pudo descargar la actualización: %1</translation>
    </message>
    <message>
        <source>The server did not provide the update</source>
        <translation>El servidor no proporcionó la actualización</translation>
    </message>
    <message>
        <source>The update does not contain Pelorin build %1</source>
        <translation>La actualización no contiene la compilación %1 de Pelorin</translation>
    </message>
    <message>
        <source>The app in the update is damaged (invalid code signature)</source>
        <translation>La aplicación de la actualización está dañada (firma de código no válida)</translation>
    </message>
    <message>
        <source>Could not extract the update</source>
        <translation>No se pudo extraer la actualización</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>No se pudo descomprimir la actualización: %1</translation>
    </message>
    <message>
        <source>Version %1 could not be installed: %2</source>
        <translation>No se pudo instalar la versión %1: %2</translation>
    </message>
</context>
<context>
    <name>VideoResolution</name>
    <message>
        <source>Original resolution</source>
        <translation>Resolución original</translation>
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
        <translation>Añadir archivos…</translation>
    </message>
    <message>
        <source>Add files or folders</source>
        <translation>Añadir archivos o carpetas</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Quitar de la lista</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Quitar de la lista los archivos seleccionados</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Convert the files</source>
        <translation>Convertir los archivos</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Convertir selección</translation>
    </message>
    <message>
        <source>Convert only the selected files</source>
        <translation>Convertir solo los archivos seleccionados</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Hold the running conversions</source>
        <translation>Pausar las conversiones en curso</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stop converting</source>
        <translation>Detener la conversión</translation>
    </message>
    <message>
        <source>Clear Converted</source>
        <translation>Quitar convertidos</translation>
    </message>
    <message>
        <source>Remove the converted files from the list</source>
        <translation>Quitar de la lista los archivos convertidos</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vaciar la lista</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Vaciar la lista</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Mostrar fallidos</translation>
    </message>
    <message>
        <source>Select the files that failed</source>
        <translation>Seleccionar los archivos que fallaron</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferencias…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Reiniciar ahora</translation>
    </message>
    <message>
        <source>Install the downloaded update and restart Pelorin</source>
        <translation>Instalar la actualización descargada y reiniciar Pelorin</translation>
    </message>
</context>
<context>
    <name>WindowQuestions</name>
    <message>
        <source>Their incomplete files will be deleted.</source>
        <translation>Sus archivos incompletos se eliminarán.</translation>
    </message>
    <message numerus="yes">
        <source>Clear the list and stop %n conversion(s)?</source>
        <translation>
            <numerusform>¿Vaciar la lista y detener %n conversión?</numerusform>
            <numerusform>¿Vaciar la lista y detener %n conversiones?</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Vaciar la lista</translation>
    </message>
    <message numerus="yes">
        <source>Remove the files and stop %n conversion(s)?</source>
        <translation>
            <numerusform>¿Quitar los archivos y detener %n conversión?</numerusform>
            <numerusform>¿Quitar los archivos y detener %n conversiones?</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Conversion in progress</source>
        <translation>Conversión en curso</translation>
    </message>
    <message>
        <source>If you quit now, running conversions will stop and incomplete files will be deleted.</source>
        <translation>Si sale ahora, las conversiones en curso se detendrán y se eliminarán los archivos incompletos.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message numerus="yes">
        <source>Convert all %n again as %1?</source>
        <translation>
            <numerusform>¿Convertir de nuevo el archivo a %1?</numerusform>
            <numerusform>¿Convertir de nuevo los %n archivos a %1?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n of the converted files again as %1?</source>
        <translation>
            <numerusform>¿Convertir de nuevo %n de los archivos convertidos a %1?</numerusform>
            <numerusform>¿Convertir de nuevo %n de los archivos convertidos a %1?</numerusform>
        </translation>
    </message>
    <message>
        <source>The files converted before stay; the new ones get names of their own.</source>
        <translation>Los archivos ya convertidos se conservan; los nuevos reciben nombres propios.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed file(s) will be tried again too.</source>
        <translation>
            <numerusform>También se volverá a intentar %n archivo fallido.</numerusform>
            <numerusform>También se volverán a intentar %n archivos fallidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Convert Again</source>
        <translation>Convertir de nuevo</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
</TS>
