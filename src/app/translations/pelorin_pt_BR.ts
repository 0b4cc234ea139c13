<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AddFilesDialog</name>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Audio and video files (%1)</source>
        <translation>Arquivos de áudio e vídeo (%1)</translation>
    </message>
    <message>
        <source>Audio files (%1)</source>
        <translation>Arquivos de áudio (%1)</translation>
    </message>
    <message>
        <source>Video files (%1)</source>
        <translation>Arquivos de vídeo (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos os arquivos (*)</translation>
    </message>
    <message>
        <source>Choose audio and video files or folders to convert</source>
        <translation>Escolha arquivos de áudio e vídeo ou pastas para converter</translation>
    </message>
</context>
<context>
    <name>AlbumGain</name>
    <message>
        <source>The album values of %1 cover %2 of its %3 files: the others were not converted.</source>
        <translation>Os valores de álbum de %1 abrangem %2 dos seus %3 arquivos: os outros não foram convertidos.</translation>
    </message>
</context>
<context>
    <name>AppPanels</name>
    <message>
        <source>No ffmpeg in This Folder</source>
        <translation>Nenhum ffmpeg nesta pasta</translation>
    </message>
    <message>
        <source>%1 does not hold both ffmpeg and ffprobe. Choose the folder that holds them; until then the tools in use stay.</source>
        <translation>%1 não contém ffmpeg e ffprobe ao mesmo tempo. Escolha a pasta que contém os dois; até lá, as ferramentas em uso continuam.</translation>
    </message>
    <message>
        <source>Folder for the converted files</source>
        <translation>Pasta para os arquivos convertidos</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Escolher</translation>
    </message>
    <message>
        <source>Select the ffmpeg executable or the folder containing ffmpeg and ffprobe</source>
        <translation>Selecione o executável do ffmpeg ou a pasta que contém o ffmpeg e o ffprobe</translation>
    </message>
</context>
<context>
    <name>AudioChannels</name>
    <message>
        <source>Original channels</source>
        <translation>Canais originais</translation>
    </message>
</context>
<context>
    <name>AudioSampleRate</name>
    <message>
        <source>Original sample rate</source>
        <translation>Taxa de amostragem original</translation>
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
        <translation>Convertendo arquivos de áudio e vídeo</translation>
    </message>
</context>
<context>
    <name>BatchStatusText</name>
    <message>
        <source>Stopping…</source>
        <translation>Parando…</translation>
    </message>
    <message>
        <source>Paused: %1 of %2</source>
        <translation>Pausado: %1 de %2</translation>
    </message>
    <message>
        <source>Converting: %1 of %2</source>
        <translation>Convertendo: %1 de %2</translation>
    </message>
    <message>
        <source>Paused: %1 of %2 converted</source>
        <translation>Pausado: %1 de %2 convertidos</translation>
    </message>
    <message>
        <source>Converting %1 of %2</source>
        <translation>Convertendo %1 de %2</translation>
    </message>
    <message>
        <source>%1, about %2 left</source>
        <translation>%1, faltam cerca de %2</translation>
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
            <numerusform>%n falhou</numerusform>
            <numerusform>%n falharam</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Conversão concluída com falhas</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversão concluída</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Mostrar falhas</translation>
    </message>
</context>
<context>
    <name>BundleReplacement</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 não é um arquivo comum</translation>
    </message>
    <message>
        <source>Could not replace %1: %2</source>
        <translation>Não foi possível substituir %1: %2</translation>
    </message>
    <message>
        <source>Another copy of Pelorin is installing an update</source>
        <translation>Outra cópia do Pelorin está instalando uma atualização</translation>
    </message>
</context>
<context>
    <name>BundleSeal</name>
    <message>
        <source>The bundle folder</source>
        <translation>A pasta do aplicativo</translation>
    </message>
    <message>
        <source>%1 has the set-uid or set-gid bit</source>
        <translation>%1 tem o bit set-uid ou set-gid</translation>
    </message>
    <message>
        <source>%1 can be written by anyone</source>
        <translation>%1 pode ser alterado por qualquer pessoa</translation>
    </message>
    <message>
        <source>%1 has another hard link</source>
        <translation>%1 tem outro link físico</translation>
    </message>
    <message>
        <source>%1 is not a folder that can be read: %2</source>
        <translation>%1 não é uma pasta legível: %2</translation>
    </message>
    <message>
        <source>Could not examine %1: %2</source>
        <translation>Não foi possível examinar %1: %2</translation>
    </message>
    <message>
        <source>Could not list %1: %2</source>
        <translation>Não foi possível listar %1: %2</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Não foi possível ler %1: %2</translation>
    </message>
    <message>
        <source>%1 is too large</source>
        <translation>%1 é grande demais</translation>
    </message>
    <message>
        <source>%1 is nested too deeply</source>
        <translation>%1 está aninhado profundamente demais</translation>
    </message>
    <message>
        <source>The link %1 leads out of the bundle or round in a circle</source>
        <translation>O link %1 sai do aplicativo ou forma um ciclo</translation>
    </message>
    <message>
        <source>%1 changed while it was being read</source>
        <translation>%1 mudou durante a leitura</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>Não foi possível abrir %1: %2</translation>
    </message>
    <message>
        <source>Could not read the link %1: %2</source>
        <translation>Não foi possível ler o link %1: %2</translation>
    </message>
    <message>
        <source>The link %1 points to an absolute path</source>
        <translation>O link %1 aponta para um caminho absoluto</translation>
    </message>
    <message>
        <source>%1 is neither a file, a folder nor a link</source>
        <translation>%1 não é arquivo, pasta nem link</translation>
    </message>
    <message>
        <source>%1 is not an application bundle: it has no Contents folder</source>
        <translation>%1 não é um aplicativo: não tem a pasta Contents</translation>
    </message>
    <message>
        <source>%1 is not part of the seal</source>
        <translation>%1 não faz parte do selo</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 não é um arquivo comum</translation>
    </message>
    <message>
        <source>The seal is incomplete</source>
        <translation>O selo está incompleto</translation>
    </message>
    <message>
        <source>Could not open %1</source>
        <translation>Não foi possível abrir %1</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Não foi possível gravar %1: %2</translation>
    </message>
    <message>
        <source>%1 is missing or differs from the sealed one</source>
        <translation>%1 está ausente ou difere do selado</translation>
    </message>
    <message>
        <source>The bundle does not match its seal</source>
        <translation>O aplicativo não corresponde ao seu selo</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>A chave privada não é uma chave Ed25519 bruta de 32 bytes</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>Não foi possível criar %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 não é uma pasta</translation>
    </message>
    <message>
        <source>%1 has no seal</source>
        <translation>%1 não tem selo</translation>
    </message>
    <message>
        <source>The seal&apos;s signature is not base64</source>
        <translation>A assinatura do selo não está em base64</translation>
    </message>
    <message>
        <source>The seal is not signed with this key</source>
        <translation>O selo não está assinado com esta chave</translation>
    </message>
</context>
<context>
    <name>CompanionFiles</name>
    <message>
        <source>%1 was not copied: %2</source>
        <translation>%1 não foi copiado: %2</translation>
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
        <translation>Áudio</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualidade</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Taxa de amostragem</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>Taxa de amostragem</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canais</translation>
    </message>
    <message>
        <source>Audio channels</source>
        <translation>Canais de áudio</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolução</translation>
    </message>
    <message>
        <source>Reduces the resolution (never enlarges)</source>
        <translation>Reduz a resolução (nunca amplia)</translation>
    </message>
    <message>
        <source>Save to</source>
        <translation>Salvar em</translation>
    </message>
    <message>
        <source>Same folder as source</source>
        <translation>Mesma pasta do original</translation>
    </message>
    <message>
        <source>Custom folder</source>
        <translation>Pasta personalizada</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Alterar…</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Progresso do lote</translation>
    </message>
    <message>
        <source>Open %1 in File Manager</source>
        <translation>Abrir %1 no gerenciador de arquivos</translation>
    </message>
    <message>
        <source>Stop converting (%1)</source>
        <translation>Parar a conversão (%1)</translation>
    </message>
    <message>
        <source>Convert the files (%1)</source>
        <translation>Converter os arquivos (%1)</translation>
    </message>
    <message>
        <source>Go on converting (%1)</source>
        <translation>Continuar a conversão (%1)</translation>
    </message>
    <message>
        <source>Hold the running conversions (%1)</source>
        <translation>Pausar as conversões em andamento (%1)</translation>
    </message>
    <message>
        <source>Waiting for the stopped conversions to end</source>
        <translation>Aguardando o fim das conversões paradas</translation>
    </message>
    <message>
        <source>%1 —</source>
        <translation>%1 —</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n file(s) cannot be converted to %2</source>
        <translation>
            <numerusform>Não pode ser convertido para %2: %1 de %n arquivo</numerusform>
            <numerusform>Não podem ser convertidos para %2: %1 de %n arquivos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConversionError</name>
    <message>
        <source>The file has no audio tracks</source>
        <translation>O arquivo não tem faixas de áudio</translation>
    </message>
    <message>
        <source>The file has no video</source>
        <translation>O arquivo não tem vídeo</translation>
    </message>
    <message>
        <source>AIFF files cannot hold more than 4 GB; this one would be about %1 GB: choose WAV or FLAC</source>
        <translation>Arquivos AIFF não podem ter mais de 4 GB; este teria cerca de %1 GB: escolha WAV ou FLAC</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>The converted file&apos;s name would be too long for its folder (%1 bytes, at most %2): %3</source>
        <translation>O nome do arquivo convertido seria longo demais para a pasta (%1 bytes, no máximo %2): %3</translation>
    </message>
    <message>
        <source>The destination cannot hold the character %1 in a file name: %2</source>
        <translation>O destino não aceita o caractere %1 em um nome de arquivo: %2</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>O ffmpeg não informou a intensidade sonora que mediu.</translation>
    </message>
</context>
<context>
    <name>CueSheetEncoding</name>
    <message>
        <source>Western</source>
        <translation>Ocidental</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Europa Central</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cirílico</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grego</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turco</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebraico</translation>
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
        <translation>Japonês</translation>
    </message>
    <message>
        <source>Chinese, Simplified</source>
        <translation>Chinês simplificado</translation>
    </message>
    <message>
        <source>Chinese, Traditional</source>
        <translation>Chinês tradicional</translation>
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
        <translation>A folha CUE não é um arquivo de texto</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet cannot be read</source>
        <translation>Não é possível ler a linha %1 da folha CUE</translation>
    </message>
    <message>
        <source>Line %1 of the cue sheet is out of order</source>
        <translation>A linha %1 da folha CUE está fora de ordem</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet has no start (INDEX 01)</source>
        <translation>A faixa %1 da folha CUE não tem início (INDEX 01)</translation>
    </message>
    <message>
        <source>The cue sheet lists no tracks</source>
        <translation>A folha CUE não lista nenhuma faixa</translation>
    </message>
</context>
<context>
    <name>CueTrackRef</name>
    <message>
        <source>The file has no audio to cut tracks from</source>
        <translation>O arquivo não tem áudio do qual cortar faixas</translation>
    </message>
    <message>
        <source>Track %1 of the cue sheet starts after the end of the file</source>
        <translation>A faixa %1 da folha CUE começa depois do fim do arquivo</translation>
    </message>
</context>
<context>
    <name>DescriptorLimit</name>
    <message>
        <source>Fewer conversions at once: the limit of open files (%1) is reached</source>
        <translation>Menos conversões ao mesmo tempo: o limite de arquivos abertos (%1) foi atingido</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Media Converter</source>
        <translation>Conversor de mídia</translation>
    </message>
    <message>
        <source>Convert audio and video files in batches</source>
        <translation>Converter arquivos de áudio e vídeo em lotes</translation>
    </message>
    <message>
        <source>convert;transcode;audio;video;mp3;mp4;flac;ffmpeg;</source>
        <extracomment>Search words of the menu entry, each ended by a semicolon; keep the format names.</extracomment>
        <translation>converter;transcodificar;áudio;vídeo;mp3;mp4;flac;ffmpeg;</translation>
    </message>
    <message>
        <source>Pelorin converts batches of audio and video files into other formats. Drop files or whole folders on it, pick one of eighteen formats with a quality preset, choose where the results go, and press Convert.</source>
        <translation>O Pelorin converte lotes de arquivos de áudio e vídeo para outros formatos. Solte nele arquivos ou pastas inteiras, escolha um dos dezoito formatos com uma predefinição de qualidade, diga para onde vão os resultados e clique em Converter.</translation>
    </message>
    <message>
        <source>Every file is analysed as soon as it is added, by a helper built on the libraries of ffmpeg, and the analysis is kept, so the same files added again are ready at once. Several ffmpeg processes run at once, with live progress for each file and for the whole batch.</source>
        <translation>Cada arquivo é analisado assim que é adicionado, por um programa auxiliar baseado nas bibliotecas do ffmpeg, e a análise é guardada, então os mesmos arquivos adicionados de novo ficam prontos na hora. Vários processos do ffmpeg rodam ao mesmo tempo, com o progresso ao vivo de cada arquivo e do lote inteiro.</translation>
    </message>
    <message>
        <source>MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA and AC3 audio</source>
        <translation>Áudio em MP3, AAC, Apple Lossless, FLAC, WAV, AIFF, Ogg Vorbis, Opus, WMA e AC3</translation>
    </message>
    <message>
        <source>MP4 (H.264 or HEVC), MOV (ProRes), MKV, WebM, AVI, WMV video and animated GIF</source>
        <translation>Vídeo em MP4 (H.264 ou HEVC), MOV (ProRes), MKV, WebM, AVI, WMV e GIF animado</translation>
    </message>
    <message>
        <source>Resolution, sample rate and channels, and video encoded on the graphics chip through VA-API</source>
        <translation>Resolução, taxa de amostragem e canais, e vídeo codificado no chip gráfico via VA-API</translation>
    </message>
    <message>
        <source>Results beside each source or in one folder, keeping the structure of the added folders</source>
        <translation>Resultados ao lado de cada original ou em uma pasta, mantendo a estrutura das pastas adicionadas</translation>
    </message>
    <message>
        <source>Nothing is ever overwritten, and unfinished outputs are deleted</source>
        <translation>Nada é sobrescrito, e saídas incompletas são apagadas</translation>
    </message>
    <message>
        <source>The same conversions from the command line with pelorin-cli</source>
        <translation>As mesmas conversões na linha de comando com o pelorin-cli</translation>
    </message>
    <message>
        <source>The main window converting a batch</source>
        <translation>A janela principal convertendo um lote</translation>
    </message>
</context>
<context>
    <name>DropPlaceholder</name>
    <message>
        <source>Drop audio and video files or folders here</source>
        <translation>Solte aqui arquivos de áudio e vídeo ou pastas</translation>
    </message>
    <message>
        <source>Subfolders are included.</source>
        <translation>As subpastas são incluídas.</translation>
    </message>
    <message>
        <source>Choose Files…</source>
        <translation>Escolher arquivos…</translation>
    </message>
</context>
<context>
    <name>Ed25519</name>
    <message>
        <source>The cryptography library could not be initialised</source>
        <translation>Não foi possível inicializar a biblioteca de criptografia</translation>
    </message>
    <message>
        <source>The private key is not a raw Ed25519 key of 32 bytes</source>
        <translation>A chave privada não é uma chave Ed25519 bruta de 32 bytes</translation>
    </message>
    <message>
        <source>Signing failed</source>
        <translation>Falha ao assinar</translation>
    </message>
</context>
<context>
    <name>FFmpegError</name>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversão interrompida</translation>
    </message>
</context>
<context>
    <name>FFmpegJob</name>
    <message>
        <source>ffmpeg exited with an error (code %1)</source>
        <translation>O ffmpeg terminou com um erro (código %1)</translation>
    </message>
    <message>
        <source>ffmpeg was stopped by signal %1 (%2)</source>
        <translation>O ffmpeg foi interrompido pelo sinal %1 (%2)</translation>
    </message>
    <message>
        <source>The source file changed while it was being converted: %1</source>
        <translation>O arquivo original mudou durante a conversão: %1</translation>
    </message>
</context>
<context>
    <name>FFmpegMissingBanner</name>
    <message>
        <source>ffmpeg not found</source>
        <translation>ffmpeg não encontrado</translation>
    </message>
    <message>
        <source>Install it from a terminal: %1</source>
        <translation>Instale-o a partir de um terminal: %1</translation>
    </message>
    <message>
        <source>Install ffmpeg with your distribution&apos;s package manager.</source>
        <translation>Instale o ffmpeg com o gerenciador de pacotes da sua distribuição.</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Copiar o comando</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Escolher…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>Choose the folder that holds ffmpeg</source>
        <translation>Escolher a pasta que contém o ffmpeg</translation>
    </message>
    <message>
        <source>Look for ffmpeg again</source>
        <translation>Procurar o ffmpeg novamente</translation>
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
        <translation>Por que %1 falhou</translation>
    </message>
    <message>
        <source>Failure details</source>
        <translation>Detalhes da falha</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Copies the details to the clipboard</source>
        <translation>Copia os detalhes para a área de transferência</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>Comando:</translation>
    </message>
    <message>
        <source>Last lines from ffmpeg:</source>
        <translation>Últimas linhas do ffmpeg:</translation>
    </message>
</context>
<context>
    <name>FileListAccessible</name>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no gerenciador de arquivos</translation>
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
        <translation>Analisando…</translation>
    </message>
    <message>
        <source>Already converted → %1</source>
        <translation>Já convertido → %1</translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation>Já convertido</translation>
    </message>
    <message>
        <source>Waiting for ffmpeg: see the notice above the list</source>
        <translation>Aguardando o ffmpeg: veja o aviso acima da lista</translation>
    </message>
    <message>
        <source>%1, waiting for ffmpeg</source>
        <translation>%1, aguardando o ffmpeg</translation>
    </message>
    <message>
        <source>%1, analyzing</source>
        <translation>%1, analisando</translation>
    </message>
    <message>
        <source>%1, converting, %2 percent</source>
        <translation>%1, convertendo, %2 por cento</translation>
    </message>
    <message>
        <source>%1, converted to %2</source>
        <translation>%1, convertido para %2</translation>
    </message>
    <message>
        <source>%1, converted</source>
        <translation>%1, convertido</translation>
    </message>
    <message>
        <source>%1, failed: %2</source>
        <translation>%1, falhou: %2</translation>
    </message>
    <message>
        <source>%1
Click the warning sign, double-click or press Enter for the details.</source>
        <translation>%1
Clique no sinal de aviso, clique duas vezes ou pressione Enter para ver os detalhes.</translation>
    </message>
    <message>
        <source>→ %1 · %2</source>
        <translation>→ %1 · %2</translation>
    </message>
    <message>
        <source>No video for %1</source>
        <translation>Sem vídeo para %1</translation>
    </message>
    <message>
        <source>No sound for %1</source>
        <translation>Sem som para %1</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>No video</source>
        <translation>Sem vídeo</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Sem som</translation>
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
        <translation>Arquivos</translation>
    </message>
</context>
<context>
    <name>FileRowDelegate</name>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no gerenciador de arquivos</translation>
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
        <translation>Arquivo não analisado</translation>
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
        <translation>Não foi possível medir a loudness: %1</translation>
    </message>
    <message>
        <source>ffmpeg did not report the loudness it measured.</source>
        <translation>O ffmpeg não informou a loudness que mediu.</translation>
    </message>
    <message>
        <source>%1: the album is raised by %2 dB, to %3 LUFS rather than %4, so that its loudest peak stays at %5 dBTP</source>
        <translation>%1: o álbum é elevado em %2 dB, para %3 LUFS em vez de %4, para que seu pico mais alto fique em %5 dBTP</translation>
    </message>
    <message>
        <source>%1 is silent: it is converted without a gain</source>
        <translation>%1 está em silêncio: é convertido sem ganho</translation>
    </message>
    <message>
        <source>one gain would take its peaks past %1 dBTP</source>
        <translation>um único ganho levaria seus picos além de %1 dBTP</translation>
    </message>
    <message>
        <source>its loudness range is wider than %1 LU</source>
        <translation>sua faixa de loudness passa de %1 LU</translation>
    </message>
    <message>
        <source>%1: ffmpeg normalized it dynamically (its level follows the music, its peaks are limited), as %2</source>
        <translation>%1: o ffmpeg o normalizou de forma dinâmica (o nível acompanha a música, os picos são limitados), pois %2</translation>
    </message>
    <message>
        <source>The loudness was not measured before the conversion</source>
        <translation>A loudness não foi medida antes da conversão</translation>
    </message>
</context>
<context>
    <name>LoudnessTarget</name>
    <message>
        <source>Off</source>
        <translation>Desativada</translation>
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
        <translation>−23 LUFS (radiodifusão)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Toolbar</source>
        <translation>Barra de ferramentas</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n arquivo</numerusform>
            <numerusform>%n arquivos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n companion file(s) copied</source>
        <translation>
            <numerusform> · %n arquivo complementar copiado</numerusform>
            <numerusform> · %n arquivos complementares copiados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> · %n note(s)</source>
        <translation>
            <numerusform> · %n observação</numerusform>
            <numerusform> · %n observações</numerusform>
        </translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>This build cannot update itself.</source>
        <translation>Esta compilação não pode se atualizar sozinha.</translation>
    </message>
    <message>
        <source>More Commands</source>
        <translation>Mais comandos</translation>
    </message>
</context>
<context>
    <name>MediaProbe</name>
    <message numerus="yes">
        <source>The analysis gave no answer for %1 seconds and was stopped</source>
        <translation>
            <numerusform>A análise não respondeu por %1 segundo e foi interrompida</numerusform>
            <numerusform>A análise não respondeu por %1 segundos e foi interrompida</numerusform>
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
            <numerusform>%n canais</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>NamePatternError</name>
    <message>
        <source>The name pattern is empty</source>
        <translation>O padrão de nome está vazio</translation>
    </message>
    <message>
        <source>A field of the name pattern is not closed with }</source>
        <translation>Um campo do padrão de nome não está fechado com }</translation>
    </message>
    <message>
        <source>{%1} is not a field of the name pattern</source>
        <translation>{%1} não é um campo do padrão de nome</translation>
    </message>
    <message>
        <source>{%1}: only {track} and {disc} are padded, with a width such as {track:02}</source>
        <translation>{%1}: só {track} e {disc} são completados, com uma largura como {track:02}</translation>
    </message>
    <message>
        <source>The name pattern has an empty folder (a / at an end or two in a row)</source>
        <translation>O padrão de nome tem uma pasta vazia (uma / numa ponta ou duas seguidas)</translation>
    </message>
    <message>
        <source>The name pattern may not have a folder or name that is . or ..</source>
        <translation>O padrão de nome não pode ter uma pasta ou nome . ou ..</translation>
    </message>
</context>
<context>
    <name>NamePatternPicker</name>
    <message>
        <source>Output names</source>
        <translation>Nomes dos arquivos convertidos</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Fields: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename}; {track:02} pads with zeros, and / makes a folder.</source>
        <translation>Campos: {artist} {albumartist} {album} {title} {track} {disc} {year} {genre} {filename}; {track:02} completa com zeros, e / cria uma pasta.</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Replace characters other systems cannot store</source>
        <translation>Substituir caracteres que outros sistemas não podem guardar</translation>
    </message>
    <message>
        <source>For FAT and exFAT disks and Windows shares: &lt; &gt; : &quot; | ? * \ become _, and names do not end in a dot or a space. On by default for a custom destination.</source>
        <translation>Para discos FAT e exFAT e compartilhamentos do Windows: &lt; &gt; : &quot; | ? * \ viram _, e os nomes não terminam em ponto nem em espaço. Ligado por padrão com uma pasta de destino própria.</translation>
    </message>
    <message>
        <source>Add a file to see an example of its name.</source>
        <translation>Adicione um arquivo para ver um exemplo do nome dele.</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemplo: %1</translation>
    </message>
</context>
<context>
    <name>NamePreset</name>
    <message>
        <source>File name</source>
        <translation>Nome do arquivo</translation>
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
        <translation>Loudness</translation>
    </message>
    <message>
        <source>Normalize loudness</source>
        <translation>Normalizar a loudness</translation>
    </message>
    <message>
        <source>Keep each album&apos;s relative levels</source>
        <translation>Manter os níveis relativos de cada álbum</translation>
    </message>
    <message>
        <source>The files of one folder get one gain, from their loudness together.</source>
        <translation>Os arquivos de uma pasta recebem um único ganho, a partir da loudness do conjunto.</translation>
    </message>
    <message>
        <source>%1 is a video format: its files are converted without normalizing.</source>
        <translation>%1 é um formato de vídeo: seus arquivos são convertidos sem normalização.</translation>
    </message>
    <message>
        <source>Normalized %1 files will not be bit-identical to their sources.</source>
        <translation>Os arquivos %1 normalizados não serão idênticos bit a bit às suas fontes.</translation>
    </message>
    <message>
        <source>Each file is measured first, then converted at the chosen loudness with its true peak at most −1 dBTP. Audio formats only.</source>
        <translation>Cada arquivo é medido primeiro e depois convertido na loudness escolhida, com o pico real em no máximo −1 dBTP. Apenas formatos de áudio.</translation>
    </message>
</context>
<context>
    <name>OutputFileError</name>
    <message>
        <source>The output folder could not be created</source>
        <translation>Não foi possível criar a pasta de destino</translation>
    </message>
    <message>
        <source>A file with the output&apos;s name already exists</source>
        <translation>Já existe um arquivo com o nome do resultado</translation>
    </message>
    <message>
        <source>The converted file could not be given its name</source>
        <translation>Não foi possível dar o nome ao arquivo convertido</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 não é uma pasta</translation>
    </message>
</context>
<context>
    <name>OutputFinisher</name>
    <message>
        <source>The dates of %1 could not be kept: %2</source>
        <translation>Não foi possível manter as datas de %1: %2</translation>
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
        <translation>Média</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baixa</translation>
    </message>
    <message>
        <source>Animated GIF</source>
        <translation>GIF animado</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Igual ao original</translation>
    </message>
    <message>
        <source>No re-encoding</source>
        <translation>Sem recodificação</translation>
    </message>
</context>
<context>
    <name>OutputVerification</name>
    <message>
        <source>Nothing could be converted: the source is too short or damaged</source>
        <translation>Nada pôde ser convertido: o original é curto demais ou está danificado</translation>
    </message>
    <message>
        <source>The converted file has no audio: the source may be damaged</source>
        <translation>O arquivo convertido não tem áudio: o original pode estar danificado</translation>
    </message>
    <message>
        <source>The converted file has no video: the source may be damaged</source>
        <translation>O arquivo convertido não tem vídeo: o original pode estar danificado</translation>
    </message>
    <message>
        <source>The converted file is gone: %1: %2</source>
        <translation>O arquivo convertido sumiu: %1: %2</translation>
    </message>
    <message>
        <source>The converted file reads as %1 long, but %2 were written: its header cannot hold that length</source>
        <translation>O arquivo convertido é lido com %1 de duração, mas %2 foram gravados: o cabeçalho não comporta essa duração</translation>
    </message>
</context>
<context>
    <name>PartFileJournal</name>
    <message>
        <source>The journal folder %1 cannot be written (%2): files left unfinished by a crash will not be cleaned up at the next start</source>
        <translation>A pasta do diário %1 não pode ser gravada (%2): arquivos deixados incompletos por uma falha não serão limpos na próxima inicialização</translation>
    </message>
</context>
<context>
    <name>ProbeError</name>
    <message>
        <source>Unrecognized file</source>
        <translation>Arquivo não reconhecido</translation>
    </message>
    <message>
        <source>The file has no audio or video</source>
        <translation>O arquivo não tem áudio nem vídeo</translation>
    </message>
</context>
<context>
    <name>ProbeOutput</name>
    <message>
        <source>The analysis report is not valid: %1 should be %2.</source>
        <translation>O relatório de análise não é válido: %1 deveria ser %2.</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>uma cadeia de caracteres</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>um número</translation>
    </message>
    <message>
        <source>a whole number within 64 bits</source>
        <translation>um número inteiro de 64 bits</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>um objeto</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>uma lista</translation>
    </message>
    <message>
        <source>The analysis report is not valid: %1 should not be null.</source>
        <translation>O relatório de análise não é válido: %1 não deveria ser nulo.</translation>
    </message>
    <message>
        <source>present</source>
        <translation>presente</translation>
    </message>
    <message>
        <source>The analysis report is not valid JSON: %1 at offset %2.</source>
        <translation>O relatório de análise não é um JSON válido: %1 na posição %2.</translation>
    </message>
    <message>
        <source>The analysis report is not valid: the document should be an object.</source>
        <translation>O relatório de análise não é válido: o documento deveria ser um objeto.</translation>
    </message>
</context>
<context>
    <name>ProcessRunner</name>
    <message numerus="yes">
        <source>No output for %1 seconds: the program was stopped</source>
        <translation>
            <numerusform>Nenhuma saída por %1 segundo: o programa foi interrompido</numerusform>
            <numerusform>Nenhuma saída por %1 segundos: o programa foi interrompido</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PropertyList</name>
    <message>
        <source>not a regular file</source>
        <translation>não é um arquivo comum</translation>
    </message>
    <message>
        <source>larger than 1 MiB</source>
        <translation>maior que 1 MiB</translation>
    </message>
    <message>
        <source>not a property list with a dictionary at its top</source>
        <translation>não é uma lista de propriedades com um dicionário na raiz</translation>
    </message>
</context>
<context>
    <name>RecoveredOutputsBanner</name>
    <message numerus="yes">
        <source>%n files converted before Pelorin stopped were finished.</source>
        <translation>
            <numerusform>%n arquivo convertido antes de o Pelorin parar foi concluído.</numerusform>
            <numerusform>%n arquivos convertidos antes de o Pelorin parar foram concluídos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Show List…</source>
        <translation>Mostrar lista…</translation>
    </message>
    <message>
        <source>Lists the finished files and where they are</source>
        <translation>Lista os arquivos concluídos e onde estão</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
    <message>
        <source>Dismiss the finished files notice</source>
        <translation>Dispensar o aviso de arquivos concluídos</translation>
    </message>
    <message>
        <source>Files finished after an interruption</source>
        <translation>Arquivos concluídos após uma interrupção</translation>
    </message>
    <message>
        <source>Finished Files</source>
        <translation>Arquivos concluídos</translation>
    </message>
    <message>
        <source>Finished files</source>
        <translation>Arquivos concluídos</translation>
    </message>
</context>
<context>
    <name>ReplayGainMode</name>
    <message>
        <source>No ReplayGain</source>
        <translation>Sem ReplayGain</translation>
    </message>
    <message>
        <source>ReplayGain per track</source>
        <translation>ReplayGain por faixa</translation>
    </message>
    <message>
        <source>ReplayGain per track and album</source>
        <translation>ReplayGain por faixa e álbum</translation>
    </message>
</context>
<context>
    <name>ReplayGainWriter</name>
    <message>
        <source>The ReplayGain values could not be written: %1</source>
        <translation>Não foi possível gravar os valores de ReplayGain: %1</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Show Converted File in File Manager</source>
        <translation>Mostrar o arquivo convertido no gerenciador de arquivos</translation>
    </message>
    <message>
        <source>Show Original in File Manager</source>
        <translation>Mostrar o original no gerenciador de arquivos</translation>
    </message>
    <message>
        <source>Show Details…</source>
        <translation>Mostrar detalhes…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Tentar novamente</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Converter seleção</translation>
    </message>
    <message>
        <source>Convert This File</source>
        <translation>Converter este arquivo</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Remover da lista</translation>
    </message>
</context>
<context>
    <name>ScanProblem</name>
    <message>
        <source>The file name cannot be read: rename it and add it again</source>
        <translation>O nome do arquivo não pode ser lido: renomeie-o e adicione-o novamente</translation>
    </message>
    <message>
        <source>The name of a folder that holds this file cannot be read: rename it and add it again</source>
        <translation>O nome de uma pasta que contém este arquivo não pode ser lido: renomeie-a e adicione o arquivo novamente</translation>
    </message>
    <message>
        <source>This is not a regular file (it is a pipe, socket or device) and cannot be converted</source>
        <translation>Não é um arquivo comum (é um pipe, socket ou dispositivo) e não pode ser convertido</translation>
    </message>
    <message>
        <source>This is a playlist, which only names other files: add those files instead</source>
        <translation>É uma lista de reprodução, que apenas cita outros arquivos: adicione esses arquivos em vez dela</translation>
    </message>
    <message>
        <source>This is the folder the converted files go to: it is not searched</source>
        <translation>Esta é a pasta para onde vão os arquivos convertidos: ela não é examinada</translation>
    </message>
    <message>
        <source>This is not a file on this computer: open its share in the file manager, so it is mounted, or copy the file here</source>
        <translation>Este não é um arquivo deste computador: abra o compartilhamento no gerenciador de arquivos para que ele seja montado, ou copie o arquivo para cá</translation>
    </message>
</context>
<context>
    <name>SettingsError</name>
    <message>
        <source>Your settings could not be saved to %1</source>
        <translation>Não foi possível salvar suas configurações em %1</translation>
    </message>
</context>
<context>
    <name>SettingsErrorBanner</name>
    <message>
        <source>Your choices still apply until Pelorin quits.</source>
        <translation>Suas escolhas continuam valendo até o Pelorin ser fechado.</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Preferências não salvas</translation>
    </message>
    <message>
        <source>Dismiss the settings notice</source>
        <translation>Dispensar o aviso das preferências</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>No working VA-API encoder was found: video is encoded in software.</source>
        <translation>Nenhum codificador VA-API funcional foi encontrado: o vídeo é codificado por software.</translation>
    </message>
    <message>
        <source>H.264 and HEVC are encoded by the graphics chip: much faster, with slightly larger files at the same quality.</source>
        <translation>H.264 e HEVC são codificados pelo chip gráfico: muito mais rápido, com arquivos um pouco maiores na mesma qualidade.</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Versão %1 (compilação %2)</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Ainda não verificado</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Verificando…</translation>
    </message>
    <message>
        <source>You have the latest version</source>
        <translation>Você tem a versão mais recente</translation>
    </message>
    <message>
        <source>Downloading version %1…</source>
        <translation>Baixando a versão %1…</translation>
    </message>
    <message>
        <source>Version %1 is ready</source>
        <translation>A versão %1 está pronta</translation>
    </message>
    <message>
        <source>Installing version %1…</source>
        <translation>Instalando a versão %1…</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversão</translation>
    </message>
    <message>
        <source>Simultaneous conversions</source>
        <translation>Conversões simultâneas</translation>
    </message>
    <message>
        <source>Hardware acceleration (VA-API)</source>
        <translation>Aceleração por hardware (VA-API)</translation>
    </message>
    <message>
        <source>Keep subfolders</source>
        <translation>Manter as subpastas</translation>
    </message>
    <message>
        <source>With a custom destination folder, recreates the structure of the added folders.</source>
        <translation>Com uma pasta de destino personalizada, recria a estrutura das pastas adicionadas.</translation>
    </message>
    <message>
        <source>Play a sound when finished</source>
        <translation>Tocar um som ao terminar</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Atualizações</translation>
    </message>
    <message>
        <source>Install updates automatically</source>
        <translation>Instalar as atualizações automaticamente</translation>
    </message>
    <message>
        <source>Updates download in the background and install when you quit the app.</source>
        <translation>As atualizações são baixadas em segundo plano e instaladas quando você sai do aplicativo.</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Verificar agora</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Reiniciar agora</translation>
    </message>
    <message>
        <source>ffmpeg</source>
        <translation>ffmpeg</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versão</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Escolher…</translation>
    </message>
    <message>
        <source>Use Automatic Detection</source>
        <translation>Usar a detecção automática</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>Procurar novamente</translation>
    </message>
    <message>
        <source>Updates come from your system&apos;s package manager.</source>
        <translation>As atualizações vêm do gerenciador de pacotes do seu sistema.</translation>
    </message>
    <message>
        <source>This build cannot update itself</source>
        <translation>Esta compilação não pode se atualizar sozinha</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Não encontrado</translation>
    </message>
    <message>
        <source>Built into the app</source>
        <translation>Integrado ao aplicativo</translation>
    </message>
    <message>
        <source>Keep the source&apos;s dates</source>
        <translation>Manter as datas do original</translation>
    </message>
    <message>
        <source>Each converted file gets the modification date of the file it was made from.</source>
        <translation>Cada arquivo convertido recebe a data de modificação do arquivo de origem.</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Pular arquivos já convertidos</translation>
    </message>
    <message>
        <source>A file whose converted file is already there, at least as new, is not converted again.</source>
        <translation>Um arquivo cujo arquivo convertido já existe e é pelo menos tão recente não é convertido de novo.</translation>
    </message>
    <message>
        <source>Copy covers, lyrics and cue sheets</source>
        <translation>Copiar capas, letras e arquivos cue</translation>
    </message>
    <message>
        <source>Cover images, .lrc and .cue files beside the music are copied too; a cue sheet then names the converted files.</source>
        <translation>Capas e arquivos .lrc e .cue junto às músicas também são copiados; um arquivo cue passa a nomear os arquivos convertidos.</translation>
    </message>
    <message>
        <source>Write ReplayGain values</source>
        <translation>Gravar os valores de ReplayGain</translation>
    </message>
    <message>
        <source>Each file&apos;s loudness is measured while it converts and written into FLAC, Ogg, Opus, MP3, AIFF and WMA files, so players can even out the volume.</source>
        <translation>A intensidade sonora de cada arquivo é medida durante a conversão e gravada nos arquivos FLAC, Ogg, Opus, MP3, AIFF e WMA, para que os players igualem o volume.</translation>
    </message>
    <message>
        <source>Album values for each folder</source>
        <translation>Valores de álbum para cada pasta</translation>
    </message>
    <message>
        <source>The files of one folder, or the tracks of one cue sheet, also get their loudness together; they take their names once the last of them is converted.</source>
        <translation>Os arquivos de uma pasta, ou as faixas de uma folha cue, recebem também a sua intensidade sonora em conjunto; eles recebem seus nomes quando o último deles é convertido.</translation>
    </message>
    <message>
        <source>Cue sheet encoding</source>
        <translation>Codificação das folhas cue</translation>
    </message>
    <message>
        <source>For cue sheets not written in UTF-8. Automatic reads them as Western (Windows-1252). Applies to albums added after the change.</source>
        <translation>Para folhas cue que não estão escritas em UTF-8. Automática as lê como Ocidental (Windows-1252). Vale para os álbuns adicionados depois da mudança.</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>About Pelorin</source>
        <translation>Sobre o Pelorin</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Converts audio and video files in batches with ffmpeg.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Pelorin&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Converte arquivos de áudio e vídeo em lotes com o ffmpeg.&lt;/p&gt;</translation>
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
        <translation>Lista os arquivos ignorados e o motivo de cada um</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
    <message>
        <source>Dismiss the skipped files notice</source>
        <translation>Dispensar o aviso de arquivos ignorados</translation>
    </message>
    <message>
        <source>Skipped files</source>
        <translation>Arquivos ignorados</translation>
    </message>
    <message numerus="yes">
        <source>%n files from the added folders were skipped: they are not audio or video files.</source>
        <translation>
            <numerusform>%n arquivo das pastas adicionadas foi ignorado: não é um arquivo de áudio ou vídeo.</numerusform>
            <numerusform>%n arquivos das pastas adicionadas foram ignorados: não são arquivos de áudio ou vídeo.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Skipped Files</source>
        <translation>Arquivos ignorados</translation>
    </message>
    <message>
        <source>Skipped files and reasons</source>
        <translation>Arquivos ignorados e motivos</translation>
    </message>
    <message numerus="yes">
        <source>%n addresses were not added: Pelorin converts files on this computer.</source>
        <translation>
            <numerusform>%n endereço não foi adicionado: o Pelorin converte arquivos deste computador.</numerusform>
            <numerusform>%n endereços não foram adicionados: o Pelorin converte arquivos deste computador.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders could not be read.</source>
        <translation>
            <numerusform>Não foi possível ler %n pasta.</numerusform>
            <numerusform>Não foi possível ler %n pastas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files could not be read.</source>
        <translation>
            <numerusform>Não foi possível ler %n arquivo.</numerusform>
            <numerusform>Não foi possível ler %n arquivos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders were not searched: the converted files go there.</source>
        <translation>
            <numerusform>%n pasta não foi examinada: é para lá que vão os arquivos convertidos.</numerusform>
            <numerusform>%n pastas não foram examinadas: é para lá que vão os arquivos convertidos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n playlists were skipped: add the files they list instead.</source>
        <translation>
            <numerusform>%n lista de reprodução foi ignorada: adicione os arquivos que ela cita em vez dela.</numerusform>
            <numerusform>%n listas de reprodução foram ignoradas: adicione os arquivos que elas citam em vez delas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cue sheets could not be read.</source>
        <translation>
            <numerusform>Não foi possível ler %n folha CUE.</numerusform>
            <numerusform>Não foi possível ler %n folhas CUE.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Pelorin %1 (build %2)
</source>
        <translation>Pelorin %1 (compilação %2)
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
        <translation>Uso: %1 [ARQUIVO | PASTA]...
Converte arquivos de áudio e vídeo para outros formatos. Os arquivos e pastas indicados são
adicionados à lista da janela do Pelorin; se o Pelorin já estiver aberto, vão para a janela dele.

Opções:
  -h, --help     Mostrar esta ajuda e sair
  -v, --version  Mostrar a versão e a compilação e sair
  --             Tratar cada argumento seguinte como arquivo ou pasta
</translation>
    </message>
    <message>
        <source>Not added to the running Pelorin (not a file on this computer): %1
</source>
        <translation>Não adicionado ao Pelorin em execução (não é um arquivo deste computador): %1
</translation>
    </message>
</context>
<context>
    <name>StatusBadge</name>
    <message>
        <source>Zero KB</source>
        <translation>Zero KB</translation>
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
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Queued</source>
        <translation>Na fila</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrompido</translation>
    </message>
</context>
<context>
    <name>UpdateArchive</name>
    <message>
        <source>unknown archive error</source>
        <translation>erro de arquivo compactado desconhecido</translation>
    </message>
    <message>
        <source>the folder %1 cannot be used</source>
        <translation>a pasta %1 não pode ser usada</translation>
    </message>
    <message>
        <source>the archive cannot be read from its start</source>
        <translation>o arquivo compactado não pode ser lido desde o início</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memória insuficiente</translation>
    </message>
    <message>
        <source>not a zip archive: %1</source>
        <translation>não é um arquivo zip: %1</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 entries</source>
        <translation>
            <numerusform>mais de %1 entrada</numerusform>
            <numerusform>mais de %1 entradas</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not a plain relative path</source>
        <translation>a entrada %1 não é um caminho relativo simples</translation>
    </message>
    <message>
        <source>the entry %1 is not inside %2</source>
        <translation>a entrada %1 não está dentro de %2</translation>
    </message>
    <message>
        <source>the archive names %1 more than once</source>
        <translation>o arquivo compactado cita %1 mais de uma vez</translation>
    </message>
    <message>
        <source>%1 is a hard link</source>
        <translation>%1 é um link físico</translation>
    </message>
    <message>
        <source>%1 is neither a folder, a file nor a symbolic link</source>
        <translation>%1 não é pasta, arquivo nem link simbólico</translation>
    </message>
    <message>
        <source>%1 is set-uid or set-gid</source>
        <translation>%1 é set-uid ou set-gid</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>more than %1 bytes unpacked</source>
        <translation>
            <numerusform>mais de %1 byte descompactado</numerusform>
            <numerusform>mais de %1 bytes descompactados</numerusform>
        </translation>
    </message>
    <message>
        <source>the entry %1 is not the one the zip directory names there</source>
        <translation>a entrada %1 não é a que o diretório zip indica ali</translation>
    </message>
    <message>
        <source>the zip directory names entries the archive does not hold</source>
        <translation>o diretório zip indica entradas que o arquivo não contém</translation>
    </message>
    <message>
        <source>the zip directory cannot be read</source>
        <translation>não é possível ler o diretório zip</translation>
    </message>
    <message>
        <source>the zip directory names %1 where the entry itself names %2</source>
        <translation>o diretório zip indica %1 onde a própria entrada indica %2</translation>
    </message>
</context>
<context>
    <name>UpdateBanner</name>
    <message>
        <source>Pelorin %1 is ready and will install when you quit.</source>
        <translation>O Pelorin %1 está pronto e será instalado quando você sair.</translation>
    </message>
    <message>
        <source>Pelorin %1 is ready to install.</source>
        <translation>O Pelorin %1 está pronto para ser instalado.</translation>
    </message>
    <message>
        <source>Update ready</source>
        <translation>Atualização pronta</translation>
    </message>
</context>
<context>
    <name>UpdateBundle</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 não é uma pasta</translation>
    </message>
    <message>
        <source>The Contents/Info.plist of %1 cannot be read: %2</source>
        <translation>Não é possível ler o Contents/Info.plist de %1: %2</translation>
    </message>
    <message>
        <source>The bundle identifier of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>O identificador de %1 é “%2”, não “%3”</translation>
    </message>
    <message>
        <source>The build of %1 is &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>A compilação de %1 é “%2”, não “%3”</translation>
    </message>
    <message>
        <source>%1 has no program Contents/MacOS/Pelorin</source>
        <translation>%1 não tem o programa Contents/MacOS/Pelorin</translation>
    </message>
    <message>
        <source>The seal of %1 does not verify: %2</source>
        <translation>O selo de %1 não é válido: %2</translation>
    </message>
    <message>
        <source>The archive is not a regular file</source>
        <translation>O arquivo compactado não é um arquivo comum</translation>
    </message>
    <message>
        <source>The archive is refused: %1</source>
        <translation>O arquivo compactado foi recusado: %1</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>Não foi possível descompactar a atualização: %1</translation>
    </message>
</context>
<context>
    <name>UpdateManifest</name>
    <message>
        <source>The update manifest has no &quot;%1&quot;</source>
        <translation>O manifesto de atualização não tem “%1”</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; in the update manifest is not %2</source>
        <translation>O valor de “%1” no manifesto de atualização não é %2</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>um texto</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>um número inteiro</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>O manifesto de atualização não é um JSON válido: %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>O manifesto de atualização não é um objeto JSON</translation>
    </message>
</context>
<context>
    <name>UpdatePublicKey</name>
    <message>
        <source>The public key is not base64 text</source>
        <translation>A chave pública não é um texto em base64</translation>
    </message>
    <message>
        <source>The public key is not 32 bytes long</source>
        <translation>A chave pública não tem 32 bytes</translation>
    </message>
    <message>
        <source>The public key is not a valid Ed25519 key</source>
        <translation>A chave pública não é uma chave Ed25519 válida</translation>
    </message>
</context>
<context>
    <name>UpdateSignature</name>
    <message>
        <source>The version of the update holds a control character</source>
        <translation>A versão da atualização contém um caractere de controle</translation>
    </message>
    <message>
        <source>The minimum system of the update holds a control character</source>
        <translation>O sistema mínimo da atualização contém um caractere de controle</translation>
    </message>
    <message>
        <source>The release notes of the update hold a control character</source>
        <translation>As notas de versão da atualização contêm um caractere de controle</translation>
    </message>
    <message>
        <source>The digest of the update is not 64 hexadecimal digits</source>
        <translation>O resumo da atualização não tem 64 dígitos hexadecimais</translation>
    </message>
    <message>
        <source>The update manifest is larger than 1 MiB</source>
        <translation>O manifesto de atualização é maior que 1 MiB</translation>
    </message>
    <message>
        <source>The update manifest is not valid JSON: %1</source>
        <translation>O manifesto de atualização não é um JSON válido: %1</translation>
    </message>
    <message>
        <source>The update manifest is not a JSON object</source>
        <translation>O manifesto de atualização não é um objeto JSON</translation>
    </message>
    <message>
        <source>The size of the update is not above 0</source>
        <translation>O tamanho da atualização não é maior que 0</translation>
    </message>
    <message>
        <source>The build number of the update is not above 0</source>
        <translation>O número de compilação da atualização não é maior que 0</translation>
    </message>
    <message>
        <source>The update manifest is not signed</source>
        <translation>O manifesto de atualização não está assinado</translation>
    </message>
    <message>
        <source>The update manifest is not signed with the update key</source>
        <translation>O manifesto de atualização não está assinado com a chave de atualização</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Não foi possível ler %1: %2</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>This copy has no key to verify updates</source>
        <translation>Esta cópia não tem chave para verificar atualizações</translation>
    </message>
    <message>
        <source>This copy is not an installed app</source>
        <translation>Esta cópia não é um aplicativo instalado</translation>
    </message>
    <message>
        <source>Move Pelorin to the Applications folder to receive updates</source>
        <translation>Mova o Pelorin para a pasta Aplicativos para receber atualizações</translation>
    </message>
    <message>
        <source>Cannot write to %1: update by hand</source>
        <translation>Não é possível gravar em %1: atualize manualmente</translation>
    </message>
    <message>
        <source>The update server offers an older version (%1) than one already verified: not installing it</source>
        <translation>O servidor de atualização oferece uma versão (%1) mais antiga que uma já verificada: ela não será instalada</translation>
    </message>
    <message>
        <source>Version %1 requires glibc %2</source>
        <translation>A versão %1 requer glibc %2</translation>
    </message>
    <message>
        <source>The update server sent an invalid response</source>
        <translation>O servidor de atualização enviou uma resposta inválida</translation>
    </message>
    <message numerus="yes">
        <source>The update server is not responding: no complete answer within %1 seconds</source>
        <translation>
            <numerusform>O servidor de atualização não está respondendo: nenhuma resposta completa em %1 segundo</numerusform>
            <numerusform>O servidor de atualização não está respondendo: nenhuma resposta completa em %1 segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>The update server is not responding: %1</source>
        <translation>O servidor de atualização não está respondendo: %1</translation>
    </message>
    <message>
        <source>The update server returned an error</source>
        <translation>O servidor de atualização retornou um erro</translation>
    </message>
    <message>
        <source>The update on the server is not signed with the Pelorin key: not installing it</source>
        <translation>A atualização no servidor não está assinada com a chave do Pelorin: ela não será instalada</translation>
    </message>
    <message>
        <source>Update installed: reopen Pelorin by hand (%1)</source>
        <translation>Atualização instalada: abra o Pelorin novamente manualmente (%1)</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>Não foi possível criar %1: %2</translation>
    </message>
    <message>
        <source>The downloaded update does not match the signed one: discarding it</source>
        <translation>A atualização baixada não corresponde à assinada: ela será descartada</translation>
    </message>
    <message numerus="yes">
        <source>Could not download the update: the update server is too slow (less than %1 bytes a second over %2 seconds)</source>
        <translation>
            <numerusform>Não foi possível baixar a atualização: o servidor de atualização está lento demais (menos de %1 bytes por segundo durante %2 segundo)</numerusform>
            <numerusform>Não foi possível baixar a atualização: o servidor de atualização está lento demais (menos de %1 bytes por segundo durante %2 segundos)</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not download the update: %1</source>
        <translation>Não foi possível baixar a atualização: %1</translation>
    </message>
    <message>
        <source>The server did not provide the update</source>
        <translation>O servidor não forneceu a atualização</translation>
    </message>
    <message>
        <source>The update does not contain Pelorin build %1</source>
        <translation>A atualização não contém a compilação %1 do Pelorin</translation>
    </message>
    <message>
        <source>The app in the update is damaged (invalid code signature)</source>
        <translation>O aplicativo na atualização está danificado (assinatura de código inválida)</translation>
    </message>
    <message>
        <source>Could not extract the update</source>
        <translation>Não foi possível extrair a atualização</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>Não foi possível gravar %1: %2</translation>
    </message>
    <message>
        <source>Could not unpack the update: %1</source>
        <translation>Não foi possível descompactar a atualização: %1</translation>
    </message>
    <message>
        <source>Version %1 could not be installed: %2</source>
        <translation>Não foi possível instalar a versão %1: %2</translation>
    </message>
</context>
<context>
    <name>VideoResolution</name>
    <message>
        <source>Original resolution</source>
        <translation>Resolução original</translation>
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
        <translation>Adicionar arquivos…</translation>
    </message>
    <message>
        <source>Add files or folders</source>
        <translation>Adicionar arquivos ou pastas</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Remove from List</source>
        <translation>Remover da lista</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Remover da lista os arquivos selecionados</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>Convert the files</source>
        <translation>Converter os arquivos</translation>
    </message>
    <message>
        <source>Convert Selected</source>
        <translation>Converter seleção</translation>
    </message>
    <message>
        <source>Convert only the selected files</source>
        <translation>Converter apenas os arquivos selecionados</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Hold the running conversions</source>
        <translation>Pausar as conversões em andamento</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stop converting</source>
        <translation>Parar a conversão</translation>
    </message>
    <message>
        <source>Clear Converted</source>
        <translation>Remover convertidos</translation>
    </message>
    <message>
        <source>Remove the converted files from the list</source>
        <translation>Remover da lista os arquivos convertidos</translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Limpar a lista</translation>
    </message>
    <message>
        <source>Clear the list</source>
        <translation>Limpar a lista</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Show Failed</source>
        <translation>Mostrar falhas</translation>
    </message>
    <message>
        <source>Select the files that failed</source>
        <translation>Selecionar os arquivos que falharam</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferências…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Procurar atualizações…</translation>
    </message>
    <message>
        <source>Restart Now</source>
        <translation>Reiniciar agora</translation>
    </message>
    <message>
        <source>Install the downloaded update and restart Pelorin</source>
        <translation>Instalar a atualização baixada e reiniciar o Pelorin</translation>
    </message>
</context>
<context>
    <name>WindowQuestions</name>
    <message>
        <source>Their incomplete files will be deleted.</source>
        <translation>Os arquivos incompletos serão excluídos.</translation>
    </message>
    <message numerus="yes">
        <source>Clear the list and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Limpar a lista e interromper %n conversão?</numerusform>
            <numerusform>Limpar a lista e interromper %n conversões?</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear List</source>
        <translation>Limpar a lista</translation>
    </message>
    <message numerus="yes">
        <source>Remove the files and stop %n conversion(s)?</source>
        <translation>
            <numerusform>Remover os arquivos e interromper %n conversão?</numerusform>
            <numerusform>Remover os arquivos e interromper %n conversões?</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Conversion in progress</source>
        <translation>Conversão em andamento</translation>
    </message>
    <message>
        <source>If you quit now, running conversions will stop and incomplete files will be deleted.</source>
        <translation>Se você sair agora, as conversões em andamento serão interrompidas e os arquivos incompletos serão excluídos.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message numerus="yes">
        <source>Convert all %n again as %1?</source>
        <translation>
            <numerusform>Converter o arquivo novamente para %1?</numerusform>
            <numerusform>Converter todos os %n novamente para %1?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Convert %n of the converted files again as %1?</source>
        <translation>
            <numerusform>Converter %n dos arquivos convertidos novamente para %1?</numerusform>
            <numerusform>Converter %n dos arquivos convertidos novamente para %1?</numerusform>
        </translation>
    </message>
    <message>
        <source>The files converted before stay; the new ones get names of their own.</source>
        <translation>Os arquivos já convertidos são mantidos; os novos recebem nomes próprios.</translation>
    </message>
    <message numerus="yes">
        <source>%n failed file(s) will be tried again too.</source>
        <translation>
            <numerusform>%n arquivo com falha também será tentado novamente.</numerusform>
            <numerusform>%n arquivos com falha também serão tentados novamente.</numerusform>
        </translation>
    </message>
    <message>
        <source>Convert Again</source>
        <translation>Converter novamente</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
</TS>
