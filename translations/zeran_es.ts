<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>ImpressoraCanal</name>
    <message>
        <source>Impressora Padrão não localizada !<byte value="xd"/>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta &quot;LPT1&quot;</source>
        <translation>¡Impresora Predeterminada no encontrada !<byte value="xd"/>Si no existe una impresora Predeterminada, instale una o use la impresión directa al puerto de la Impresora seleccionando por ejemplo el puerto &quot;LPT1&quot;</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; </source>
        <translation>¡Problemas al agregar la impresión a la cola de Impresión!<byte value="xd"/><byte value="xd"/>Código Técnico del Error =&gt; </translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; </source>
        <translation>¡Problemas al transferir datos de la impresión a la cola de Impresión!<byte value="xd"/><byte value="xd"/>Código Técnico del Error =&gt; </translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; </source>
        <translation>¡Problemas al programar la impresión en la cola de Impresión!<byte value="xd"/><byte value="xd"/>Código Técnico del Error =&gt; </translation>
    </message>
    <message>
        <source>sem etiquetas</source>
        <translation>sin etiquetas</translation>
    </message>
    <message>
        <source>em pausa</source>
        <translation>en pausa</translation>
    </message>
    <message>
        <source>com a cabeça aberta</source>
        <translation>con el cabezal abierto</translation>
    </message>
    <message>
        <source>A impressora está %1: a etiqueta aguarda na impressora e não deve ser impressa de novo.</source>
        <translation>La impresora está %1: la etiqueta espera en la impresora y no debe imprimirse de nuevo.</translation>
    </message>
</context>
<context>
    <name>ImpressoraEnvio</name>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;</source>
        <translation>Problemas al acceder al archivo de impresión &quot;</translation>
    </message>
    <message>
        <source>&quot;!</source>
        <translation>&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;</source>
        <translation>Problemas al leer el archivo de impresión &quot;</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta </source>
        <translation>Problemas al abrir el puerto </translation>
    </message>
    <message>
        <source> da impressora !</source>
        <translation> de la impresora !</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>¡Problemas al enviar datos a la impresora !</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>¡Problemas al cerrar la conexión con la impresora !</translation>
    </message>
</context>
<context>
    <name>ImpressoraFilaEtiquetas</name>
    <message>
        <source>Não foi possível guardar a etiqueta: %1 (%2).</source>
        <translation>No fue posible guardar la etiqueta: %1 (%2).</translation>
    </message>
    <message>
        <source>A pasta das etiquetas %1 não é privada deste usuário.</source>
        <translation>La carpeta de las etiquetas %1 no es privada de este usuario.</translation>
    </message>
    <message>
        <source>A fila de etiquetas já está aberta por outro programa desta estação.</source>
        <translation>La cola de etiquetas ya está abierta por otro programa de esta estación.</translation>
    </message>
    <message>
        <source>A etiqueta não pertence a nenhuma pesagem.</source>
        <translation>La etiqueta no pertenece a ningún pesaje.</translation>
    </message>
    <message>
        <source>A etiqueta não foi entregue à impressora %1.</source>
        <translation>La etiqueta no fue entregada a la impresora %1.</translation>
    </message>
</context>
<context>
    <name>ImpressoraPorta</name>
    <message>
        <source>Problemas ao abrir conexão com a porta </source>
        <translation>Problemas al abrir la conexión con el puerto </translation>
    </message>
    <message>
        <source> da impressora !</source>
        <translation> de la impresora !</translation>
    </message>
</context>
<context>
    <name>zeran</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Campo de resultado %1 não existe na pesquisa</source>
        <translation>Campo de resultado %1 no existe en la búsqueda</translation>
    </message>
    <message>
        <source>Digite o nome e a Senha do Usuário</source>
        <translation>Digite el nombre y la Contraseña del Usuario</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Mostrar detalles del ítem seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Desea gravar el registro?</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Guardar e insertar un registro</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Guardar y cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Agregar</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>Usuario sin permiso para incluir registros.</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>Usuário sem permissão para excluir registros.</source>
        <translation>Usuario sin permiso para eliminar registros.</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Login para Liberação</source>
        <translation>Login para Liberación</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Producto:</translation>
    </message>
    <message>
        <source>Número Caixa:</source>
        <translation>Número Caja:</translation>
    </message>
    <message>
        <source>Peso Bruto:</source>
        <translation>Peso Bruto:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tara:</translation>
    </message>
    <message>
        <source>Peso Líquido:</source>
        <translation>Peso Neto:</translation>
    </message>
    <message>
        <source>&amp;Ok &lt;F5&gt;</source>
        <translation>&amp;Aceptar &lt;F5&gt;</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>&amp;Continuar</translation>
    </message>
    <message>
        <source>Liberação para Aceitar o Peso</source>
        <translation>Liberación para Aceptar el Peso</translation>
    </message>
    <message>
        <source>Cancela&amp;r</source>
        <translation>Cancela&amp;r</translation>
    </message>
    <message>
        <source>Fecha a Janela</source>
        <translation>Cierra la Ventana</translation>
    </message>
    <message>
        <source>Legenda:</source>
        <translation>Leyenda:</translation>
    </message>
    <message>
        <source>Finalizada</source>
        <translation>Finalizada</translation>
    </message>
    <message>
        <source>Iniciada</source>
        <translation>Iniciada</translation>
    </message>
    <message>
        <source>Programada</source>
        <translation>Programada</translation>
    </message>
    <message>
        <source>Entrada Produção</source>
        <translation>Entrada Producción</translation>
    </message>
    <message>
        <source>I&amp;niciar</source>
        <translation>I&amp;niciar</translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>&amp;Parar</translation>
    </message>
    <message>
        <source>Encerrar Ordem</source>
        <translation>Cerrar Orden</translation>
    </message>
    <message>
        <source>Finalizar</source>
        <translation>Finalizar</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Proceso</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Ativa</source>
        <translation>Activa</translation>
    </message>
    <message>
        <source>Desativada</source>
        <translation>Desactivada</translation>
    </message>
    <message>
        <source>Programado</source>
        <translation>Programado</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pendiente</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Data ordem não pode ser maior que a atual !</source>
        <translation>¡Fecha de la orden no puede ser mayor que la actual !</translation>
    </message>
    <message>
        <source>Nenhum &quot;Local de Produção&quot; cadastrado para o usuário </source>
        <translation>Ningún &quot;Local de Producción&quot; registrado para el usuario </translation>
    </message>
    <message>
        <source> Informe o Local de Produção nos Parâmetros para continuar !</source>
        <translation> ¡Informe el Local de Producción en los Parámetros para continuar !</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>¡Operación no permitida! Esta Orden de Producción no fue iniciada por el Control de Producción. </translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Ordem Já Encerrada ou Finalizada Automaticamente!</source>
        <translation>¡Orden Ya Cerrada o Finalizada Automáticamente!</translation>
    </message>
    <message>
        <source>Deseja desativar a Entrada da Produção da O.P. </source>
        <translation>¿Desea desactivar la Entrada de Producción de la O. P. </translation>
    </message>
    <message>
        <source>Atenção!</source>
        <translation>¡Atención!</translation>
    </message>
    <message>
        <source>A OP </source>
        <translation>La OP </translation>
    </message>
    <message>
        <source> pode ter sido alterada por outro programa e não está com a situação correta! Para prosseguir é necessário atualizar a tela.</source>
        <translation> puede haber sido modificada por otro programa y no tiene el estado correcto! Para continuar es necesario actualizar la pantalla.</translation>
    </message>
    <message>
        <source>Atenção! A O. P. </source>
        <translation>¡Atención! La O. P. </translation>
    </message>
    <message>
        <source> não esta iniciada. Por favor, verifique!</source>
        <translation> no está iniciada. ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>O controle de paradas</source>
        <translation>El control de paradas</translation>
    </message>
    <message>
        <source>O relatório de pesagens</source>
        <translation>El informe de pesajes</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Comienza con</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina con</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Marcar &amp;Todos</source>
        <translation>Marcar &amp;todos</translation>
    </message>
    <message>
        <source>Marcar todos os registros</source>
        <translation>Marcar todos los registros</translation>
    </message>
    <message>
        <source>&amp;Desmarcar</source>
        <translation>&amp;Desmarcar</translation>
    </message>
    <message>
        <source>Desmarcar todos os registros</source>
        <translation>Desmarcar todos los registros</translation>
    </message>
    <message>
        <source>In&amp;verter</source>
        <translation>In&amp;vertir</translation>
    </message>
    <message>
        <source>Inverter a seleção</source>
        <translation>Invertir la selección</translation>
    </message>
    <message>
        <source>Ativo</source>
        <translation>Activo</translation>
    </message>
    <message>
        <source>Inativo</source>
        <translation>Inactivo</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Informe uno de los estados, &quot;Activo&quot; o &quot;Inactivo&quot; !</translation>
    </message>
    <message>
        <source>Relatorio</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Mostrar el informe en pantalla</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Enviar E-mail</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>¡Error al Generar Archivo! Por favor verifique si está instalado el programa: Office u OpenOffice.</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Proceso Concluido ::.</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Informe exportado con éxito</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación Inconsistencias Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Produção - Entrada de produção</source>
        <translation>Producción - Entrada de producción</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Digite o nome do usuário e a senha</source>
        <translation>Digite el nombre de usuario y la contraseña</translation>
    </message>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>¡Contraseña y usuario no coinciden !</translation>
    </message>
    <message>
        <source>Sessão com o banco de dados não está aberta.</source>
        <translation>La sesión con la base de datos no está abierta.</translation>
    </message>
    <message>
        <source>Erro desconhecido</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del equipo local.</translation>
    </message>
    <message>
        <source>O. P.</source>
        <translation>O. P.</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Procedencia</translation>
    </message>
    <message>
        <source>Descrição OP</source>
        <translation>Descripción OP</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Realizada</source>
        <translation>Realizada</translation>
    </message>
    <message>
        <source>Und.</source>
        <translation>Und.</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Fecha Faena</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>%1 ainda não está disponível nesta versão do sistema.</source>
        <translation>%1 aún no está disponible en esta versión del sistema.</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Total do grupo:</source>
        <translation>Total del grupo:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Comienza con</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina con</translation>
    </message>
    <message>
        <source>Dispositivo desconhecido.<byte value="xd"/>Entre em contato com o suporte técnico!</source>
        <translation>Dispositivo desconocido.<byte value="xd"/>¡Póngase en contacto con el soporte técnico!</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;</source>
        <translation>El puerto de comunicación configurado &quot;</translation>
    </message>
    <message>
        <source>&quot; não existe ou está indisponível.</source>
        <translation>&quot; no existe o no está disponible.</translation>
    </message>
    <message>
        <source>Endereço não informado.</source>
        <translation>Dirección no informada.</translation>
    </message>
    <message>
        <source>Porta TCP inválida.</source>
        <translation>Puerto TCP inválido.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;</source>
        <translation>No fue posible abrir el puerto de comunicación &quot;</translation>
    </message>
    <message>
        <source>conexão recusada</source>
        <translation>conexión rechazada</translation>
    </message>
    <message>
        <source>host inacessível</source>
        <translation>host inaccesible</translation>
    </message>
    <message>
        <source>tempo esgotado</source>
        <translation>tiempo agotado</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>¡Atención! ¡Balanza no encontrada! ¡Verifique que la balanza esté encendida y conectada a la estación de trabajo!</translation>
    </message>
    <message>
        <source>Não foi possível gerar o relatório.</source>
        <translation>No fue posible generar el informe.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>Usuario sin permiso para modificar registros.</translation>
    </message>
    <message>
        <source>Exportação concluída! <byte value="xd"/>
Deseja visualizar a planilha?</source>
        <translation>¡Exportación concluida! <byte value="xd"/>
¿Desea ver la planilla?</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.<byte value="xd"/>
Verifique se algum destes softwares estão instalado!</source>
        <translation>No fue posible iniciar Microsoft Excel u OpenOffice.<byte value="xd"/>
¡Verifique si alguno de estos programas está instalado!</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. <byte value="xd"/>
Deseja sobrescrever o arquivo existente?</source>
        <translation>El archivo informado ya existe. <byte value="xd"/>
¿Desea sobrescribir el archivo existente?</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida! A operação não foi realizada; tente novamente.</source>
        <translation>¡Se perdió la conexión con la base de datos! La operación no se realizó; inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>A linha de produção %1 não está disponível para o usuário %2.</source>
        <translation>La línea de producción %1 no está disponible para el usuario %2.</translation>
    </message>
    <message>
        <source>Peça de carcaça inválida: banda %1, tipo de peça %2.</source>
        <translation>Pieza de canal inválida: banda %1, tipo de pieza %2.</translation>
    </message>
    <message>
        <source>Registro Abate (%1) não encontrado!</source>
        <translation>¡Registro de Faena (%1) no encontrado!</translation>
    </message>
    <message>
        <source>Só %1 de %2 pesagens da confirmação estão gravadas: a gravação ficou pela metade. Verifique as pesagens %3.</source>
        <translation>Solo %1 de %2 pesajes de la confirmación están grabados: la grabación quedó a medias. Verifique los pesajes %3.</translation>
    </message>
</context>
<context>
    <name>zeran::Abertura</name>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>¡Operación no permitida! Esta Orden de Producción no fue iniciada por el Control de Producción. </translation>
    </message>
</context>
<context>
    <name>zeran::AquisicaoPeso</name>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error en la Rutina de Pesaje Genérica. Error:</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>¡Es Necesario abrir el pesaje! </translation>
    </message>
</context>
<context>
    <name>zeran::Avisos</name>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
</context>
<context>
    <name>zeran::ConfirmacaoPesagem</name>
    <message>
        <source>É necessário informar o Lote!!!</source>
        <translation>¡¡¡Es necesario informar el Lote!!!</translation>
    </message>
    <message>
        <source>Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!</source>
        <translation>¡¡¡Lote Inexistente o no permitido para el usuario o Especie de Ganado. Verificar Registro de Lote!!!</translation>
    </message>
    <message>
        <source>Sem leitura recente da balança! Verifique a balança e pese novamente.</source>
        <translation>¡Sin lectura reciente de la balanza! Verifique la balanza y pese nuevamente.</translation>
    </message>
    <message>
        <source>Operação não Permitida! Ordem de Produção já conclúida! </source>
        <translation>¡Operación no Permitida! ¡Orden de Producción ya concluida! </translation>
    </message>
    <message>
        <source>Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! </source>
        <translation>¡Operación no Permitida! ¡Realice la lectura de la etiqueta antes de realizar el pesaje! </translation>
    </message>
    <message>
        <source>É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!</source>
        <translation>¡Es necesario informar el código de barras de trazabilidad para la forma de entrada Lector/Balanza!</translation>
    </message>
    <message>
        <source>É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com produto composto!</source>
        <translation>¡Es necesario informar la forma de entrada Lector/Balanza para leer una etiqueta de terceros con producto compuesto!</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>¡Es necesario informar el producto!</translation>
    </message>
    <message>
        <source>Informe a &quot;Forma de Entrada&quot; para continuar !</source>
        <translation>¡Informe la &quot;Forma de Entrada&quot; para continuar !</translation>
    </message>
    <message>
        <source>Operação não Permitida! Quantidade de peças esgotada! </source>
        <translation>¡Operación no Permitida! ¡Cantidad de piezas agotada! </translation>
    </message>
    <message>
        <source>Peso Inválido !!! %1 abaixo do peso mínimo %2</source>
        <translation>Peso Inválido !!! %1 por debajo del peso mínimo %2</translation>
    </message>
    <message>
        <source>Peso Inválido !!! %1 acima do peso máximo %2</source>
        <translation>Peso Inválido !!! %1 por encima del peso máximo %2</translation>
    </message>
    <message>
        <source>Etiqueta já lida na Desossa!</source>
        <translation>¡Etiqueta ya leída en el Deshuese!</translation>
    </message>
    <message>
        <source>A Etiqueta já foi lida!</source>
        <translation>¡La Etiqueta ya fue leída!</translation>
    </message>
    <message>
        <source>Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva!</source>
        <translation>¡El valor de la tara del producto no puede ser menor que cero! ¡Verifique en el registro del producto los embalajes registrados, embalaje individual y colectivo!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>¡El valor de la tara del gancho no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>¡El valor de la tara de la carretilla no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Lote Informado não permitido para o usuário ou Espécie de Gado código %1. Checar Cadastro de permissões do Lote e Espécies de Gado!!!</source>
        <translation>Lote Informado no permitido para el usuario o Especie de Ganado código %1. ¡¡¡Verificar Registro de permisos del Lote y Especies de Ganado!!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>¡El producto %1 - %2 no pertenece a la familia del Trasero!. ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>¡El producto %1 - %2 no pertenece a la familia de la PA!. ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>¡El producto %1 - %2 no pertenece a la familia del Delantero!. ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>Produto não permitido porque não pertence à Família %1!</source>
        <translation>¡Producto no permitido porque no pertenece a la Familia %1!</translation>
    </message>
    <message>
        <source>Esta etiqueta ja foi expedida no sistema!!</source>
        <translation>¡¡Esta etiqueta ya fue expedida en el sistema!!</translation>
    </message>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problemas al confirmar el proceso. ¡Proceso cancelado!</translation>
    </message>
    <message>
        <source>.:: Erro ::.</source>
        <translation>.:: Error ::.</translation>
    </message>
</context>
<context>
    <name>zeran::DispositivosEstacao</name>
    <message>
        <source>ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.</source>
        <translation>¡ATENCIÓN! No existen balanzas configuradas. Por favor verifique.</translation>
    </message>
</context>
<context>
    <name>zeran::EnvioGrf</name>
    <message>
        <source>Falhou</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>¡Enviado con éxito!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>¡Es Necesario seleccionar al menos un archivo!</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>¡Puerto inválido! (%1)</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>O arquivo não está mais cadastrado</source>
        <translation>El archivo ya no está registrado</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>ÉXITO: ¡Archivo %1 OK!</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FALLA: Acceso Denegado. Archivo %1</translation>
    </message>
    <message>
        <source>FALHA: %1. Arquivo %2</source>
        <translation>FALLA: %1. Archivo %2</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>¡Procedimiento de Envío concluido con fallas, verifique e intente nuevamente!</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>¡Procedimiento de Envío concluido!</translation>
    </message>
</context>
<context>
    <name>zeran::MercadoDestino</name>
    <message>
        <source>A etiqueta lida não foi gerada pela pesagem de Quarteio!<byte value="xd"/>Não é possível obter dados necessários para validação de exigências do destino informado nos Itens da Ordem de Venda desta O.P. !<byte value="xd"/>Esta etiqueta não pode ser lida nesta O.P.!</source>
        <translation>¡La etiqueta leída no fue generada por el pesaje de Cuarteo!<byte value="xd"/>¡No es posible obtener los datos necesarios para validar las exigencias del destino informado en los Ítems de la Orden de Venta de esta O.P.!<byte value="xd"/>¡Esta etiqueta no puede ser leída en esta O.P.!</translation>
    </message>
    <message>
        <source>Operação não permitida!<byte value="xd"/>Esta carcaça pertence a um lote desclassificado para o Mercado de Destino %1!</source>
        <translation>¡Operación no permitida!<byte value="xd"/>¡Esta canal pertenece a un lote descalificado para el Mercado de Destino %1!</translation>
    </message>
    <message>
        <source>Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção.<byte value="xd"/>Acesse o cadastro de &quot;Destino Abate&quot; e informe as procedências permitidas!!!</source>
        <translation>No están parametrizadas las procedencias del Mercado Destino informado en los Ítems de esta Orden de Producción.<byte value="xd"/>¡¡¡Acceda al registro de &quot;Destino Abate&quot; e informe las procedencias permitidas!!!</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;%1&quot; - %2 da O.V. não permite carcaças habilitada para &quot;%3&quot; - %4</source>
        <translation>El Mercado Destino &quot;%1&quot; - %2 de la O.V. no permite canales habilitadas para &quot;%3&quot; - %4</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;%1&quot; da O.V. não permite a Classificação Chile &quot;%2&quot;</source>
        <translation>El Mercado Destino &quot;%1&quot; de la O.V. no permite la Clasificación Chile &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba &quot;Lote Matéria-Prima&quot;.</source>
        <translation>¡Operación no Permitida! Es necesario informar la Fecha de Faena de la Orden de Producción en la Pestaña &quot;Lote Materia Prima&quot;.</translation>
    </message>
    <message>
        <source>A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (%2). <byte value="xd"/>E o destino informado na Ordem de Venda exige que essas datas sejam iguais.!</source>
        <translation>La fecha de faena de la orden de producción (%1) no es la misma de la faena de la canal (%2). <byte value="xd"/>¡Y el destino informado en la Orden de Venta exige que esas fechas sean iguales.!</translation>
    </message>
    <message>
        <source>PH não informado para esta Carcaça!<byte value="xd"/>Data Abate: %1<byte value="xd"/>Sequência: %2</source>
        <translation>¡PH no informado para esta Canal!<byte value="xd"/>Fecha Faena: %1<byte value="xd"/>Secuencia: %2</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada por PH!<byte value="xd"/>PH Carcaça = %1<byte value="xd"/>PH Mercado Destino = %2 a %3</source>
        <translation>¡Esta canal no está clasificada por PH!<byte value="xd"/>PH Canal = %1<byte value="xd"/>PH Mercado Destino = %2 a %3</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; - Exportável na Digitação de PH. <byte value="xd"/>E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>Esta canal no está clasificada como &quot;EX&quot; - Exportable en la Digitación de PH. <byte value="xd"/>¡¡Y el destino informado en la Orden de Venta exige que el PH sea verificado.!!</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; ou &quot;NR&quot; - Exportável ou Não Exportável na Digitação de PH. <byte value="xd"/>E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>Esta canal no está clasificada como &quot;EX&quot; o &quot;NR&quot; - Exportable o No Exportable en la Digitación de PH. <byte value="xd"/>¡¡Y el destino informado en la Orden de Venta exige que el PH sea verificado.!!</translation>
    </message>
    <message>
        <source>A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!</source>
        <translation>¡¡La Canal pertenece a una Cámara que NO está marcada como Madurada en la Digitación de PH!!</translation>
    </message>
    <message>
        <source>A quantidade de tempo de maturação - %1 hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (%2) - %3 hora(s) -. <byte value="xd"/>E o destino informado na Ordem de Venda exige que seja maior ou igual.!!</source>
        <translation>El tiempo de maduración - %1 hora(s) - es mayor que el intervalo entre el cierre y la apertura de la cámara (%2) - %3 hora(s) -. <byte value="xd"/>¡¡Y el destino informado en la Orden de Venta exige que sea mayor o igual.!!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino %1<byte value="xd"/>Motivo(s) :%2</source>
        <translation>¡Operación no Permitida! La Canal fue Descalificada para el Mercado de Destino %1<byte value="xd"/>Motivo(s) :%2</translation>
    </message>
    <message>
        <source>Esta carcaça possui uma cronologia(%1 - %2) não válida para o Destino da Ordem de Venda que prevê Cronologia de &quot;%3 à %4&quot;. <byte value="xd"/>O destino informado na Ordem de Venda exige que a Cronologia seja válida!!</source>
        <translation>Esta canal tiene una cronología (%1 - %2) no válida para el Destino de la Orden de Venta que prevé Cronología de &quot;%3 a %4&quot;. <byte value="xd"/>¡¡El destino informado en la Orden de Venta exige que la Cronología sea válida!!</translation>
    </message>
</context>
<context>
    <name>zeran::ModosEstacao</name>
    <message>
        <source>. É necessário configurar a porta da Balança em Parâmetros de Produção!!</source>
        <translation>. ¡¡Es necesario configurar el puerto de la Balanza en Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>. É necessário configurar o IP da Balança em Parâmetros de Produção!!</source>
        <translation>. ¡¡Es necesario configurar la IP de la Balanza en Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>. É necessário configurar a porta do Leitor em Parâmetros de Produção!!</source>
        <translation>. ¡¡Es necesario configurar el puerto del Lector en Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>Terminal: </source>
        <translation>Terminal: </translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>¡No es posible abrir el Pesaje! ¡Lote de Materia Prima ya cerrado! </translation>
    </message>
    <message>
        <source>A Ordem de Produção %1 não foi iniciada pelo Controle de Produção! </source>
        <translation>¡La Orden de Producción %1 no fue iniciada por el Control de Producción! </translation>
    </message>
    <message>
        <source>Ordem de Produção não encontrada na Entrada Produção!</source>
        <translation>¡Orden de Producción no encontrada en la Entrada de Producción!</translation>
    </message>
    <message>
        <source>O estorno de etiquetas</source>
        <translation>La anulación de etiquetas</translation>
    </message>
    <message>
        <source>O estorno da última pesagem</source>
        <translation>La anulación del último pesaje</translation>
    </message>
    <message>
        <source>Entrada da Desossa - Código de Barras</source>
        <translation>Entrada del Deshuesado - Código de Barras</translation>
    </message>
    <message>
        <source>Código de Barras:</source>
        <translation>Código de Barras:</translation>
    </message>
    <message>
        <source>A leitura de etiquetas</source>
        <translation>La lectura de etiquetas</translation>
    </message>
    <message>
        <source>O controle de paradas da produção</source>
        <translation>El control de paradas de producción</translation>
    </message>
</context>
<context>
    <name>zeran::PesoTaras</name>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>¡El valor de la tara del carro no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>¡El valor de la tara del gancho no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Está iniciado a leitura de Etiquetas da Rastreabilidade!<byte value="xd"/>Termine esse processo para poder alterar a gancheira!</source>
        <translation>¡Está iniciada la lectura de Etiquetas de Trazabilidad!<byte value="xd"/>¡Termine ese proceso para poder cambiar el gancho!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!</source>
        <translation>¡La tara del Gancho fue fijada en los parámetros con el valor actual según el producto informado!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual!</source>
        <translation>¡La tara del Gancho fue fijada en los parámetros con el valor actual!</translation>
    </message>
    <message>
        <source>A tara da Carretilha foi fixada nos parâmetros com o valor atual!</source>
        <translation>¡La tara del Carro fue fijada en los parámetros con el valor actual!</translation>
    </message>
    <message>
        <source>É Necessário informar o produto!</source>
        <translation>¡Es Necesario informar el producto!</translation>
    </message>
    <message>
        <source>Produto não possui tara balancim cadastrada!</source>
        <translation>¡El producto no tiene tara de balancín registrada!</translation>
    </message>
</context>
<context>
    <name>zeran::PortasImpressora</name>
    <message>
        <source>Não foi possível ler o arquivo </source>
        <translation>No fue posible leer el archivo </translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo </source>
        <translation>No fue posible grabar el archivo </translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡El puerto de impresión no fue seleccionado!</translation>
    </message>
</context>
<context>
    <name>zeran::ProdutoLote</name>
    <message>
        <source>O Produto %1 não está cadastrado como Matéria-Prima na OP %2! Verifique!</source>
        <translation>¡El Producto %1 no está registrado como Materia Prima en la OP %2! ¡Verifique!</translation>
    </message>
    <message>
        <source>Este Produto não pertence à Família %1 ou não é o produto selecionado na Ordem de Produção!</source>
        <translation>¡Este Producto no pertenece a la Familia %1 o no es el producto seleccionado en la Orden de Producción!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima na OP %1! Verifique!</source>
        <translation>¡Este Producto no está registrado como Materia Prima en la OP %1! ¡Verifique!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>¡Operación no permitida! Esta Orden de Producción no fue iniciada por el Control de Producción. </translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Este Lote não pertence à Família %1!</source>
        <translation>¡Este Lote no pertenece a la Familia %1!</translation>
    </message>
    <message>
        <source>Número Lote</source>
        <translation>Número Lote</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operación</translation>
    </message>
</context>
<context>
    <name>zeran::SelecaoPacotesGrf</name>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡El puerto de impresión no fue seleccionado!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>¡Es Necesario seleccionar al menos un paquete con archivo!</translation>
    </message>
</context>
<context>
    <name>zeran::TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Seleccionar Paquetes GRF</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Archivos</translation>
    </message>
    <message>
        <source>Selecionar os arquivos dos pacotes</source>
        <translation>Seleccionar los archivos de los paquetes</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Puerto</translation>
    </message>
    <message>
        <source>Porta de impressão dos arquivos</source>
        <translation>Puerto de impresión de los archivos</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Paquetes</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Layouts Utilizados</translation>
    </message>
    <message>
        <source>Sel.</source>
        <translation>Sel.</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Paquete</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
</context>
<context>
    <name>zeran::TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Seleccionar Archivos</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Enviar os arquivos marcados à impressora</source>
        <translation>Enviar los archivos marcados a la impresora</translation>
    </message>
    <message>
        <source>Sel.</source>
        <translation>Sel.</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Paquete</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
</context>
<context>
    <name>zeran::TF_PesagemDesossaDetalhe</name>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Tipificación</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Registrado</source>
        <translation>Registrado</translation>
    </message>
    <message>
        <source>Restante</source>
        <translation>Restante</translation>
    </message>
    <message>
        <source>O.P.</source>
        <translation>O.P.</translation>
    </message>
    <message>
        <source>Dia</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Detalhes Entrada Produção</source>
        <translation>Detalles Entrada Producción</translation>
    </message>
    <message>
        <source>&amp;Leitor</source>
        <translation>&amp;Lector</translation>
    </message>
    <message>
        <source>&amp;Impressora</source>
        <translation>&amp;Impresora</translation>
    </message>
    <message>
        <source>&amp;Retornar Matéria-Prima</source>
        <translation>&amp;Retornar Materia Prima</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>&amp;Cargar GRF</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Produto &lt;Ctrl+F3&gt;</source>
        <translation>Producto &lt;Ctrl+F3&gt;</translation>
    </message>
    <message>
        <source>Lote&lt;Ctrl+F2&gt;</source>
        <translation>Lote&lt;Ctrl+F2&gt;</translation>
    </message>
    <message>
        <source>Forma Entrada</source>
        <translation>Forma de Entrada</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Balanza</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>Aguardando Pesagem ...</source>
        <translation>Esperando Pesaje ...</translation>
    </message>
    <message>
        <source>Tara Carretilha</source>
        <translation>Tara Carretilla</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Ganchera</translation>
    </message>
    <message>
        <source>Tara Gancheira</source>
        <translation>Tara Ganchera</translation>
    </message>
    <message>
        <source>Balancim</source>
        <translation>Balancín</translation>
    </message>
    <message>
        <source>Recipiente</source>
        <translation>Recipiente</translation>
    </message>
    <message>
        <source>Varas</source>
        <translation>Varas</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirmar</translation>
    </message>
    <message>
        <source>&amp;Pesagem Automática</source>
        <translation>&amp;Pesaje Automático</translation>
    </message>
    <message>
        <source>Pesagem Manual</source>
        <translation>Pesaje Manual</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>F12 - Manual </source>
        <translation>F12 - Manual </translation>
    </message>
    <message>
        <source>OP</source>
        <translation>OP</translation>
    </message>
    <message>
        <source>Endereçamento</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Mensagem de Leitura</source>
        <translation>Mensaje de Lectura</translation>
    </message>
    <message>
        <source>Peso Confirmado!</source>
        <translation>¡Peso Confirmado!</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir</source>
        <translation>F1-&amp;Abrir</translation>
    </message>
    <message>
        <source>F2-P&amp;roduto</source>
        <translation>F2-P&amp;roducto</translation>
    </message>
    <message>
        <source>F3-&amp;Espécie</source>
        <translation>F3-&amp;Especie</translation>
    </message>
    <message>
        <source>F4-&amp;Tipif.</source>
        <translation>F4-&amp;Tipif.</translation>
    </message>
    <message>
        <source>F6-&amp;Qual.</source>
        <translation>F6-&amp;Calid.</translation>
    </message>
    <message>
        <source>F7-Pe&amp;so</source>
        <translation>F7-Pe&amp;so</translation>
    </message>
    <message>
        <source>F8-&amp;Gancheira</source>
        <translation>F8-&amp;Ganchera</translation>
    </message>
    <message>
        <source>F9-&amp;Tara</source>
        <translation>F9-&amp;Tara</translation>
    </message>
    <message>
        <source>F10-&amp;Ultima</source>
        <translation>F10-Ú&amp;ltima</translation>
    </message>
    <message>
        <source>Alt+F10-Et&amp;iq.</source>
        <translation>Alt+F10-Et&amp;iq.</translation>
    </message>
    <message>
        <source>F11-&amp;Lote</source>
        <translation>F11-&amp;Lote</translation>
    </message>
    <message>
        <source>Alt+F12-Parar</source>
        <translation>Alt+F12-Parar</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Leitor e Balança</source>
        <translation>Lector y Balanza</translation>
    </message>
    <message>
        <source>pç</source>
        <translation>pz</translation>
    </message>
    <message>
        <source>Tara Recipiente</source>
        <translation>Tara Recipiente</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>zeran::TF_PesagemQuarteioImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Impresora</translation>
    </message>
    <message>
        <source>Porta:</source>
        <translation>Puerto:</translation>
    </message>
</context>
<context>
    <name>zeran::TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation>Puerto Impresión</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirma el Puerto de Impresión</translation>
    </message>
    <message>
        <source>Porta:</source>
        <translation>Puerto:</translation>
    </message>
</context>
<context>
    <name>zeran::TF_QuarteioImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Impresora</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Puerto Impresora</translation>
    </message>
</context>
<context>
    <name>zeran::Tela</name>
    <message>
        <source>Etiqueta Reprocesso</source>
        <translation>Etiqueta Reproceso</translation>
    </message>
    <message>
        <source>Etiqueta Rastreabilidade</source>
        <translation>Etiqueta Trazabilidad</translation>
    </message>
    <message>
        <source>Aguardando Pesagem</source>
        <translation>Esperando Pesaje</translation>
    </message>
    <message>
        <source>Sem comunicação com a balança</source>
        <translation>Sin comunicación con la balanza</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir</source>
        <translation>F1-&amp;Abrir</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar</source>
        <translation>F1-&amp;Cerrar</translation>
    </message>
</context>
<context>
    <name>zeran::ValidacaoProduto</name>
    <message>
        <source>Produto não permitido!<byte value="xd"/>O lote de matéria prima %1 da Ordem de Produção %2 está relacionado à recepção [%3] e este produto não foi recepcionado!</source>
        <translation>¡Producto no permitido!<byte value="xd"/>¡El lote de materia prima %1 de la Orden de Producción %2 está relacionado a la recepción [%3] y este producto no fue recepcionado!</translation>
    </message>
    <message>
        <source>O Produto %1 não pertence à Família %2</source>
        <translation>El Producto %1 no pertenece a la Familia %2</translation>
    </message>
    <message>
        <source>Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!</source>
        <translation>¡Fecha de Faena leída(%1) diferente de la Materia Prima Informada en la OP!</translation>
    </message>
</context>
<context>
    <name>zeran::etiquetaproducao</name>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>¡Verifique la existencia del Layout Informado(%1)!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>¡El Layout Informado(%1) se encuentra inactivo! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: </source>
        <translation>Etiqueta no impresa, haga el pesaje nuevamente.Layout (%1) ! Parámetros: </translation>
    </message>
    <message>
        <source>Total parametros: </source>
        <translation>Total parámetros: </translation>
    </message>
    <message>
        <source>04-Falha na impressão</source>
        <translation>04-Falla en la impresión</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error al Imprimir Etiqueta. ¡Verifique el Lay-Out de Impresión !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta %1: %2</source>
        <translation>No fue posible crear la carpeta %1: %2</translation>
    </message>
    <message>
        <source>A pasta %1 não é uma pasta própria do usuário.</source>
        <translation>La carpeta %1 no es una carpeta propia del usuario.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1: %2</source>
        <translation>No fue posible crear el archivo de impresión %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1: nomes esgotados.</source>
        <translation>No fue posible crear el archivo de impresión %1: nombres agotados.</translation>
    </message>
</context>
<context>
    <name>zeran::etiquetazpl</name>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Layout Etiqueta (%1) no encontrado. Por favor verifique.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>El campo Comando SQL del Layout Etiqueta (%1) está vacío. Por favor verifique.</translation>
    </message>
    <message>
        <source>O campo Código ZPL 203 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>El campo Código ZPL 203 dpi del Layout Etiqueta (%1) está vacío. Por favor verifique.</translation>
    </message>
    <message>
        <source>O campo Código ZPL 300 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>El campo Código ZPL 300 dpi del Layout Etiqueta (%1) está vacío. Por favor verifique.</translation>
    </message>
    <message>
        <source>O campo Código ZPL 600 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>El campo Código ZPL 600 dpi del Layout Etiqueta (%1) está vacío. Por favor verifique.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parámetro (%1) informado en el SQL del Layout de Etiqueta (%2) no previsto en la Rutina de Impresión</translation>
    </message>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Atención Problemas en el parámetro %1 con valor %2 y tipo de datos %3</translation>
    </message>
</context>
<context>
    <name>zeran::layoutantigo</name>
    <message>
        <source>Campo &apos;%1&apos; não encontrado</source>
        <translation>Campo &apos;%1&apos; no encontrado</translation>
    </message>
</context>
<context>
    <name>zeran::zpl</name>
    <message>
        <source>Não há indicador livre para o ^FH de um campo da etiqueta.</source>
        <translation>No hay indicador libre para el ^FH de un campo de la etiqueta.</translation>
    </message>
</context>
</TS>
