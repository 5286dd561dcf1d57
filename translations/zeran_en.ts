<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>ImpressoraCanal</name>
    <message>
        <source>Impressora Padrão não localizada !<byte value="xd"/>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta &quot;LPT1&quot;</source>
        <translation>Default Printer not found !<byte value="xd"/>If there is no Default printer, install one or print directly to the Printer&apos;s port by choosing for example the port &quot;LPT1&quot;</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; </source>
        <translation>Problems adding the print job to the Print queue!<byte value="xd"/><byte value="xd"/>Technical Error Code =&gt; </translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; </source>
        <translation>Problems transferring the print data to the Print queue!<byte value="xd"/><byte value="xd"/>Technical Error Code =&gt; </translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!<byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; </source>
        <translation>Problems scheduling the print job in the Print queue!<byte value="xd"/><byte value="xd"/>Technical Error Code =&gt; </translation>
    </message>
    <message>
        <source>sem etiquetas</source>
        <translation>out of labels</translation>
    </message>
    <message>
        <source>em pausa</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>com a cabeça aberta</source>
        <translation>with its head open</translation>
    </message>
    <message>
        <source>A impressora está %1: a etiqueta aguarda na impressora e não deve ser impressa de novo.</source>
        <translation>The printer is %1: the label waits in the printer and must not be printed again.</translation>
    </message>
</context>
<context>
    <name>ImpressoraEnvio</name>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;</source>
        <translation>Problems accessing the print file &quot;</translation>
    </message>
    <message>
        <source>&quot;!</source>
        <translation>&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;</source>
        <translation>Problems reading the print file &quot;</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta </source>
        <translation>Problems opening port </translation>
    </message>
    <message>
        <source> da impressora !</source>
        <translation> of the printer !</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>Problems sending data to the printer !</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>Problems closing the connection to the printer !</translation>
    </message>
</context>
<context>
    <name>ImpressoraFilaEtiquetas</name>
    <message>
        <source>Não foi possível guardar a etiqueta: %1 (%2).</source>
        <translation>Could not keep the label: %1 (%2).</translation>
    </message>
    <message>
        <source>A pasta das etiquetas %1 não é privada deste usuário.</source>
        <translation>The labels folder %1 is not private to this user.</translation>
    </message>
    <message>
        <source>A fila de etiquetas já está aberta por outro programa desta estação.</source>
        <translation>The label queue is already open in another program of this station.</translation>
    </message>
    <message>
        <source>A etiqueta não pertence a nenhuma pesagem.</source>
        <translation>The label belongs to no weighing.</translation>
    </message>
    <message>
        <source>A etiqueta não foi entregue à impressora %1.</source>
        <translation>The label was not handed to printer %1.</translation>
    </message>
</context>
<context>
    <name>ImpressoraPorta</name>
    <message>
        <source>Problemas ao abrir conexão com a porta </source>
        <translation>Problems opening the connection to port </translation>
    </message>
    <message>
        <source> da impressora !</source>
        <translation> of the printer !</translation>
    </message>
</context>
<context>
    <name>zeran</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Campo de resultado %1 não existe na pesquisa</source>
        <translation>Result field %1 does not exist in the search</translation>
    </message>
    <message>
        <source>Digite o nome e a Senha do Usuário</source>
        <translation>Enter the User&apos;s name and Password</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show details of the selected item</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Chart</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you delete record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Do you save record?</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>User not allowed to add records.</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Usuário sem permissão para excluir registros.</source>
        <translation>User not allowed to delete records.</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Login para Liberação</source>
        <translation>Login for Release</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Product:</translation>
    </message>
    <message>
        <source>Número Caixa:</source>
        <translation>Box Number:</translation>
    </message>
    <message>
        <source>Peso Bruto:</source>
        <translation>Gross Weight:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tare:</translation>
    </message>
    <message>
        <source>Peso Líquido:</source>
        <translation>Net Weight:</translation>
    </message>
    <message>
        <source>&amp;Ok &lt;F5&gt;</source>
        <translation>&amp;OK &lt;F5&gt;</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>Liberação para Aceitar o Peso</source>
        <translation>Release to Accept the Weight</translation>
    </message>
    <message>
        <source>Cancela&amp;r</source>
        <translation>Cance&amp;l</translation>
    </message>
    <message>
        <source>Fecha a Janela</source>
        <translation>Closes the Window</translation>
    </message>
    <message>
        <source>Legenda:</source>
        <translation>Legend:</translation>
    </message>
    <message>
        <source>Finalizada</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>Iniciada</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>Programada</source>
        <translation>Planned</translation>
    </message>
    <message>
        <source>Entrada Produção</source>
        <translation>Production Entry</translation>
    </message>
    <message>
        <source>I&amp;niciar</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Encerrar Ordem</source>
        <translation>Close Order</translation>
    </message>
    <message>
        <source>Finalizar</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Ativa</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Desativada</source>
        <translation>Deactivated</translation>
    </message>
    <message>
        <source>Programado</source>
        <translation>Planned</translation>
    </message>
    <message>
        <source>Pendente</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Data ordem não pode ser maior que a atual !</source>
        <translation>Order date cannot be later than today !</translation>
    </message>
    <message>
        <source>Nenhum &quot;Local de Produção&quot; cadastrado para o usuário </source>
        <translation>No &quot;Production Site&quot; registered for user </translation>
    </message>
    <message>
        <source> Informe o Local de Produção nos Parâmetros para continuar !</source>
        <translation> Set the Production Site in the Parameters to continue !</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>Operation not allowed! This Production Order was not started by Production Control. </translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Ordem Já Encerrada ou Finalizada Automaticamente!</source>
        <translation>Order Already Closed or Finished Automatically!</translation>
    </message>
    <message>
        <source>Deseja desativar a Entrada da Produção da O.P. </source>
        <translation>Do you want to deactivate the Production Entry of order </translation>
    </message>
    <message>
        <source>Atenção!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>A OP </source>
        <translation>Production order </translation>
    </message>
    <message>
        <source> pode ter sido alterada por outro programa e não está com a situação correta! Para prosseguir é necessário atualizar a tela.</source>
        <translation> may have been changed by another program and does not have the correct status! To continue, the screen must be refreshed.</translation>
    </message>
    <message>
        <source>Atenção! A O. P. </source>
        <translation>Attention! Production order </translation>
    </message>
    <message>
        <source> não esta iniciada. Por favor, verifique!</source>
        <translation> is not started. Please check!</translation>
    </message>
    <message>
        <source>O controle de paradas</source>
        <translation>Downtime control</translation>
    </message>
    <message>
        <source>O relatório de pesagens</source>
        <translation>The weighing report</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Uppercase</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lowercase</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Marcar &amp;Todos</source>
        <translation>Mark &amp;All</translation>
    </message>
    <message>
        <source>Marcar todos os registros</source>
        <translation>Mark all records</translation>
    </message>
    <message>
        <source>&amp;Desmarcar</source>
        <translation>Un&amp;mark</translation>
    </message>
    <message>
        <source>Desmarcar todos os registros</source>
        <translation>Unmark all records</translation>
    </message>
    <message>
        <source>In&amp;verter</source>
        <translation>In&amp;vert</translation>
    </message>
    <message>
        <source>Inverter a seleção</source>
        <translation>Invert the selection</translation>
    </message>
    <message>
        <source>Ativo</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativo</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the statuses, &quot;Active&quot; or &quot;Inactive&quot; !</translation>
    </message>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>Pre&amp;view</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Show the report on screen</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Enviar E-mail</source>
        <translation>Send E-mail</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.</source>
        <translation>Error Generating File! Please check that this program is installed: Office or OpenOffice.</translation>
    </message>
    <message>
        <source>.:: Processo Concluído ::.</source>
        <translation>.:: Process Completed ::.</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Relatório exportado com sucesso</source>
        <translation>Report exported successfully</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Posting Inconsistencies</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Produção - Entrada de produção</source>
        <translation>Production - Production entry</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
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
        <translation>Enter the user name and password</translation>
    </message>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>Password and user do not match !</translation>
    </message>
    <message>
        <source>Sessão com o banco de dados não está aberta.</source>
        <translation>The database session is not open.</translation>
    </message>
    <message>
        <source>Erro desconhecido</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>Server date/time is very different from the local computer.</translation>
    </message>
    <message>
        <source>O. P.</source>
        <translation>Prod. Order</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Descrição OP</source>
        <translation>Order Description</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Realizada</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Und.</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>%1 ainda não está disponível nesta versão do sistema.</source>
        <translation>%1 is not available in this version of the system yet.</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Total do grupo:</source>
        <translation>Group total:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Dispositivo desconhecido.<byte value="xd"/>Entre em contato com o suporte técnico!</source>
        <translation>Unknown device.<byte value="xd"/>Please contact technical support!</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;</source>
        <translation>The configured communication port &quot;</translation>
    </message>
    <message>
        <source>&quot; não existe ou está indisponível.</source>
        <translation>&quot; does not exist or is unavailable.</translation>
    </message>
    <message>
        <source>Endereço não informado.</source>
        <translation>No address given.</translation>
    </message>
    <message>
        <source>Porta TCP inválida.</source>
        <translation>Invalid TCP port.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;</source>
        <translation>Could not open the communication port &quot;</translation>
    </message>
    <message>
        <source>conexão recusada</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>host inacessível</source>
        <translation>host unreachable</translation>
    </message>
    <message>
        <source>tempo esgotado</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>Attention! Scale not found! Check that the scale is switched on and connected to the workstation!!</translation>
    </message>
    <message>
        <source>Não foi possível gerar o relatório.</source>
        <translation>The report could not be produced.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>User not allowed to change records.</translation>
    </message>
    <message>
        <source>Exportação concluída! <byte value="xd"/>
Deseja visualizar a planilha?</source>
        <translation>Export completed! <byte value="xd"/>
Do you want to view the spreadsheet?</translation>
    </message>
    <message>
        <source>Não foi possível iniciar o Microsoft Excel ou o OpenOffice.<byte value="xd"/>
Verifique se algum destes softwares estão instalado!</source>
        <translation>Could not start Microsoft Excel or OpenOffice.<byte value="xd"/>
Check that one of these programs is installed!</translation>
    </message>
    <message>
        <source>O Arquivo informado já existe. <byte value="xd"/>
Deseja sobrescrever o arquivo existente?</source>
        <translation>The given File already exists. <byte value="xd"/>
Do you want to overwrite the existing file?</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida! A operação não foi realizada; tente novamente.</source>
        <translation>The connection to the database was lost! The operation was not carried out; please try again.</translation>
    </message>
    <message>
        <source>A linha de produção %1 não está disponível para o usuário %2.</source>
        <translation>Production line %1 is not available to user %2.</translation>
    </message>
    <message>
        <source>Peça de carcaça inválida: banda %1, tipo de peça %2.</source>
        <translation>Invalid carcass piece: side %1, piece type %2.</translation>
    </message>
    <message>
        <source>Registro Abate (%1) não encontrado!</source>
        <translation>Slaughter Record (%1) not found!</translation>
    </message>
    <message>
        <source>Só %1 de %2 pesagens da confirmação estão gravadas: a gravação ficou pela metade. Verifique as pesagens %3.</source>
        <translation>Only %1 of %2 weighings of the confirmation are recorded: the recording was left half done. Check weighings %3.</translation>
    </message>
</context>
<context>
    <name>zeran::Abertura</name>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>Operation not allowed! This Production Order was not started by Production Control. </translation>
    </message>
</context>
<context>
    <name>zeran::AquisicaoPeso</name>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the Generic Weighing Routine. Error:</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>The weighing must be opened! </translation>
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
        <translation>Warning</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>zeran::ConfirmacaoPesagem</name>
    <message>
        <source>É necessário informar o Lote!!!</source>
        <translation>The Lot must be entered!!!</translation>
    </message>
    <message>
        <source>Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!</source>
        <translation>Lot does not exist or is not allowed for the user or Cattle Species. Check the Lot register!!!</translation>
    </message>
    <message>
        <source>Sem leitura recente da balança! Verifique a balança e pese novamente.</source>
        <translation>No recent scale reading! Check the scale and weigh again.</translation>
    </message>
    <message>
        <source>Operação não Permitida! Ordem de Produção já conclúida! </source>
        <translation>Operation not Allowed! Production Order already concluded! </translation>
    </message>
    <message>
        <source>Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! </source>
        <translation>Operation not Allowed! Read the label before weighing! </translation>
    </message>
    <message>
        <source>É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!</source>
        <translation>The traceability barcode must be entered for the Reader/Scale entry form!</translation>
    </message>
    <message>
        <source>É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com produto composto!</source>
        <translation>The Reader/Scale entry form must be chosen to read a third party&apos;s label with a composite product!</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>The product must be entered!</translation>
    </message>
    <message>
        <source>Informe a &quot;Forma de Entrada&quot; para continuar !</source>
        <translation>Choose the &quot;Entry Form&quot; to continue !</translation>
    </message>
    <message>
        <source>Operação não Permitida! Quantidade de peças esgotada! </source>
        <translation>Operation not Allowed! No pieces left! </translation>
    </message>
    <message>
        <source>Peso Inválido !!! %1 abaixo do peso mínimo %2</source>
        <translation>Invalid Weight !!! %1 below the minimum weight %2</translation>
    </message>
    <message>
        <source>Peso Inválido !!! %1 acima do peso máximo %2</source>
        <translation>Invalid Weight !!! %1 above the maximum weight %2</translation>
    </message>
    <message>
        <source>Etiqueta já lida na Desossa!</source>
        <translation>Label already read in Deboning!</translation>
    </message>
    <message>
        <source>A Etiqueta já foi lida!</source>
        <translation>The Label has already been read!</translation>
    </message>
    <message>
        <source>Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva!</source>
        <translation>The product&apos;s tare cannot be below zero! Check the packages in the product register, individual and collective packaging!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>The hook tare cannot be below zero!</translation>
    </message>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>The trolley tare cannot be below zero!</translation>
    </message>
    <message>
        <source>Lote Informado não permitido para o usuário ou Espécie de Gado código %1. Checar Cadastro de permissões do Lote e Espécies de Gado!!!</source>
        <translation>Lot entered not allowed for the user or Cattle Species code %1. Check the Lot and Cattle Species permissions register!!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>Product %1 - %2 does not belong to the Hindquarter family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>Product %1 - %2 does not belong to the PA family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source>O produto %1 - %2 não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation>Product %1 - %2 does not belong to the Forequarter family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source>Produto não permitido porque não pertence à Família %1!</source>
        <translation>Product not allowed because it does not belong to Family %1!</translation>
    </message>
    <message>
        <source>Esta etiqueta ja foi expedida no sistema!!</source>
        <translation>This label has already been shipped in the system!!</translation>
    </message>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problems confirming the process. Process cancelled!</translation>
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
        <translation>ATTENTION! No scales are configured. Please check.</translation>
    </message>
</context>
<context>
    <name>zeran::EnvioGrf</name>
    <message>
        <source>Falhou</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>Sent successfully!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>At least one file must be selected!</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>Invalid port! (%1)</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>O arquivo não está mais cadastrado</source>
        <translation>The file is no longer registered</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>SUCCESS: File %1 OK!</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FAILURE: Access Denied. File %1</translation>
    </message>
    <message>
        <source>FALHA: %1. Arquivo %2</source>
        <translation>FAILURE: %1. File %2</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>Sending finished with failures, check and try again!</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>Sending finished!</translation>
    </message>
</context>
<context>
    <name>zeran::MercadoDestino</name>
    <message>
        <source>A etiqueta lida não foi gerada pela pesagem de Quarteio!<byte value="xd"/>Não é possível obter dados necessários para validação de exigências do destino informado nos Itens da Ordem de Venda desta O.P. !<byte value="xd"/>Esta etiqueta não pode ser lida nesta O.P.!</source>
        <translation>The label read was not produced by the Quartering weighing!<byte value="xd"/>The data needed to check the demands of the destination given in this P.O.&apos;s Sale Order Items cannot be obtained!<byte value="xd"/>This label cannot be read on this P.O.!</translation>
    </message>
    <message>
        <source>Operação não permitida!<byte value="xd"/>Esta carcaça pertence a um lote desclassificado para o Mercado de Destino %1!</source>
        <translation>Operation not allowed!<byte value="xd"/>This carcass belongs to a lot disqualified for Destination Market %1!</translation>
    </message>
    <message>
        <source>Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção.<byte value="xd"/>Acesse o cadastro de &quot;Destino Abate&quot; e informe as procedências permitidas!!!</source>
        <translation>The origins of the Destination Market given in this Production Order&apos;s Items are not set up.<byte value="xd"/>Open the &quot;Destino Abate&quot; register and enter the allowed origins!!!</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;%1&quot; - %2 da O.V. não permite carcaças habilitada para &quot;%3&quot; - %4</source>
        <translation>Destination Market &quot;%1&quot; - %2 of the S.O. does not allow carcasses enabled for &quot;%3&quot; - %4</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;%1&quot; da O.V. não permite a Classificação Chile &quot;%2&quot;</source>
        <translation>Destination Market &quot;%1&quot; of the S.O. does not allow Chile Classification &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba &quot;Lote Matéria-Prima&quot;.</source>
        <translation>Operation not Allowed! The Slaughter Date of the Production Order must be entered on the &quot;Lote Matéria-Prima&quot; tab.</translation>
    </message>
    <message>
        <source>A data de abate da ordem de produção (%1) não é a mesma do abate da carcaça (%2). <byte value="xd"/>E o destino informado na Ordem de Venda exige que essas datas sejam iguais.!</source>
        <translation>The production order&apos;s slaughter date (%1) is not the carcass&apos;s slaughter date (%2). <byte value="xd"/>And the destination given in the Sale Order requires these dates to be equal.!</translation>
    </message>
    <message>
        <source>PH não informado para esta Carcaça!<byte value="xd"/>Data Abate: %1<byte value="xd"/>Sequência: %2</source>
        <translation>No pH entered for this Carcass!<byte value="xd"/>Slaughter Date: %1<byte value="xd"/>Sequence: %2</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada por PH!<byte value="xd"/>PH Carcaça = %1<byte value="xd"/>PH Mercado Destino = %2 a %3</source>
        <translation>This carcass is not classified by pH!<byte value="xd"/>Carcass pH = %1<byte value="xd"/>Destination Market pH = %2 to %3</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; - Exportável na Digitação de PH. <byte value="xd"/>E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>This carcass is not classified as &quot;EX&quot; - Exportable in the pH entry. <byte value="xd"/>And the destination given in the Sale Order requires the pH to be checked.!!</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; ou &quot;NR&quot; - Exportável ou Não Exportável na Digitação de PH. <byte value="xd"/>E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>This carcass is not classified as &quot;EX&quot; or &quot;NR&quot; - Exportable or Not Exportable in the pH entry. <byte value="xd"/>And the destination given in the Sale Order requires the pH to be checked.!!</translation>
    </message>
    <message>
        <source>A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!</source>
        <translation>The Carcass belongs to a Chamber NOT marked as Matured in the pH entry!!</translation>
    </message>
    <message>
        <source>A quantidade de tempo de maturação - %1 hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (%2) - %3 hora(s) -. <byte value="xd"/>E o destino informado na Ordem de Venda exige que seja maior ou igual.!!</source>
        <translation>The maturation time - %1 hour(s) - is longer than the interval between the chamber&apos;s closing and opening (%2) - %3 hour(s) -. <byte value="xd"/>And the destination given in the Sale Order requires it to be greater or equal.!!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino %1<byte value="xd"/>Motivo(s) :%2</source>
        <translation>Operation not Allowed! The Carcass was Disqualified for Destination Market %1<byte value="xd"/>Reason(s) :%2</translation>
    </message>
    <message>
        <source>Esta carcaça possui uma cronologia(%1 - %2) não válida para o Destino da Ordem de Venda que prevê Cronologia de &quot;%3 à %4&quot;. <byte value="xd"/>O destino informado na Ordem de Venda exige que a Cronologia seja válida!!</source>
        <translation>This carcass has a chronology (%1 - %2) not valid for the Sale Order&apos;s Destination, which expects a Chronology of &quot;%3 to %4&quot;. <byte value="xd"/>The destination given in the Sale Order requires a valid Chronology!!</translation>
    </message>
</context>
<context>
    <name>zeran::ModosEstacao</name>
    <message>
        <source>. É necessário configurar a porta da Balança em Parâmetros de Produção!!</source>
        <translation>. The Scale port must be configured in Production Parameters!!</translation>
    </message>
    <message>
        <source>. É necessário configurar o IP da Balança em Parâmetros de Produção!!</source>
        <translation>. The Scale IP must be configured in Production Parameters!!</translation>
    </message>
    <message>
        <source>. É necessário configurar a porta do Leitor em Parâmetros de Produção!!</source>
        <translation>. The Reader port must be configured in Production Parameters!!</translation>
    </message>
    <message>
        <source>Terminal: </source>
        <translation>Terminal: </translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>Cannot open the Weighing! Raw Material Lot already closed! </translation>
    </message>
    <message>
        <source>A Ordem de Produção %1 não foi iniciada pelo Controle de Produção! </source>
        <translation>Production Order %1 was not started by Production Control! </translation>
    </message>
    <message>
        <source>Ordem de Produção não encontrada na Entrada Produção!</source>
        <translation>Production Order not found in Production Entry!</translation>
    </message>
    <message>
        <source>O estorno de etiquetas</source>
        <translation>The label reversal</translation>
    </message>
    <message>
        <source>O estorno da última pesagem</source>
        <translation>The reversal of the last weighing</translation>
    </message>
    <message>
        <source>Entrada da Desossa - Código de Barras</source>
        <translation>Deboning Entry - Barcode</translation>
    </message>
    <message>
        <source>Código de Barras:</source>
        <translation>Barcode:</translation>
    </message>
    <message>
        <source>A leitura de etiquetas</source>
        <translation>Label reading</translation>
    </message>
    <message>
        <source>O controle de paradas da produção</source>
        <translation>The production stop control</translation>
    </message>
</context>
<context>
    <name>zeran::PesoTaras</name>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>The trolley tare cannot be less than zero!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>The hook tare cannot be less than zero!</translation>
    </message>
    <message>
        <source>Está iniciado a leitura de Etiquetas da Rastreabilidade!<byte value="xd"/>Termine esse processo para poder alterar a gancheira!</source>
        <translation>Traceability Label reading is in progress!<byte value="xd"/>Finish it before changing the hook!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!</source>
        <translation>The Hook tare was fixed in the parameters with the current value for the product entered!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual!</source>
        <translation>The Hook tare was fixed in the parameters with the current value!</translation>
    </message>
    <message>
        <source>A tara da Carretilha foi fixada nos parâmetros com o valor atual!</source>
        <translation>The Trolley tare was fixed in the parameters with the current value!</translation>
    </message>
    <message>
        <source>É Necessário informar o produto!</source>
        <translation>The product must be entered!</translation>
    </message>
    <message>
        <source>Produto não possui tara balancim cadastrada!</source>
        <translation>The product has no balancim tare registered!</translation>
    </message>
</context>
<context>
    <name>zeran::PortasImpressora</name>
    <message>
        <source>Não foi possível ler o arquivo </source>
        <translation>Could not read the file </translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo </source>
        <translation>Could not write the file </translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The print port was not chosen!</translation>
    </message>
</context>
<context>
    <name>zeran::ProdutoLote</name>
    <message>
        <source>O Produto %1 não está cadastrado como Matéria-Prima na OP %2! Verifique!</source>
        <translation>Product %1 is not registered as Raw Material in production order %2! Please check!</translation>
    </message>
    <message>
        <source>Este Produto não pertence à Família %1 ou não é o produto selecionado na Ordem de Produção!</source>
        <translation>This Product does not belong to Family %1 or is not the product selected in the Production Order!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima na OP %1! Verifique!</source>
        <translation>This Product is not registered as Raw Material in production order %1! Please check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>Operation not allowed! This Production Order was not started by Production Control. </translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Este Lote não pertence à Família %1!</source>
        <translation>This Lot does not belong to Family %1!</translation>
    </message>
    <message>
        <source>Número Lote</source>
        <translation>Lot Number</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operation</translation>
    </message>
</context>
<context>
    <name>zeran::SelecaoPacotesGrf</name>
    <message>
        <source>Atenção</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The print port was not chosen!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>At least one package with a file must be selected!</translation>
    </message>
</context>
<context>
    <name>zeran::TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Select GRF Packages</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Selecionar os arquivos dos pacotes</source>
        <translation>Choose the packages&apos; files</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Porta de impressão dos arquivos</source>
        <translation>The files&apos; print port</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Packages</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Layouts Used</translation>
    </message>
    <message>
        <source>Sel.</source>
        <translation>Sel.</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Unselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
</context>
<context>
    <name>zeran::TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Select Files</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Enviar os arquivos marcados à impressora</source>
        <translation>Send the marked files to the printer</translation>
    </message>
    <message>
        <source>Sel.</source>
        <translation>Sel.</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>zeran::TF_PesagemDesossaDetalhe</name>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Grading</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>Registrado</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>Restante</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>O.P.</source>
        <translation>Prod. Order</translation>
    </message>
    <message>
        <source>Dia</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Detalhes Entrada Produção</source>
        <translation>Production Entry Details</translation>
    </message>
    <message>
        <source>&amp;Leitor</source>
        <translation>&amp;Reader</translation>
    </message>
    <message>
        <source>&amp;Impressora</source>
        <translation>&amp;Printer</translation>
    </message>
    <message>
        <source>&amp;Retornar Matéria-Prima</source>
        <translation>&amp;Return Raw Material</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>&amp;Load GRF</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Produto &lt;Ctrl+F3&gt;</source>
        <translation>Product &lt;Ctrl+F3&gt;</translation>
    </message>
    <message>
        <source>Lote&lt;Ctrl+F2&gt;</source>
        <translation>Lot&lt;Ctrl+F2&gt;</translation>
    </message>
    <message>
        <source>Forma Entrada</source>
        <translation>Entry Mode</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Gross</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Aguardando Pesagem ...</source>
        <translation>Awaiting Weighing ...</translation>
    </message>
    <message>
        <source>Tara Carretilha</source>
        <translation>Trolley Tare</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Hook Rack</translation>
    </message>
    <message>
        <source>Tara Gancheira</source>
        <translation>Hook Rack Tare</translation>
    </message>
    <message>
        <source>Balancim</source>
        <translation>Yoke</translation>
    </message>
    <message>
        <source>Recipiente</source>
        <translation>Container</translation>
    </message>
    <message>
        <source>Varas</source>
        <translation>Rods</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirm</translation>
    </message>
    <message>
        <source>&amp;Pesagem Automática</source>
        <translation>&amp;Automatic Weighing</translation>
    </message>
    <message>
        <source>Pesagem Manual</source>
        <translation>Manual Weighing</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>F12 - Manual </source>
        <translation>F12 - Manual </translation>
    </message>
    <message>
        <source>OP</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Endereçamento</source>
        <translation>Storage Location</translation>
    </message>
    <message>
        <source>Mensagem de Leitura</source>
        <translation>Scan Message</translation>
    </message>
    <message>
        <source>Peso Confirmado!</source>
        <translation>Weight Confirmed!</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir</source>
        <translation>F1-&amp;Open</translation>
    </message>
    <message>
        <source>F2-P&amp;roduto</source>
        <translation>F2-P&amp;roduct</translation>
    </message>
    <message>
        <source>F3-&amp;Espécie</source>
        <translation>F3-&amp;Species</translation>
    </message>
    <message>
        <source>F4-&amp;Tipif.</source>
        <translation>F4-&amp;Grading</translation>
    </message>
    <message>
        <source>F6-&amp;Qual.</source>
        <translation>F6-&amp;Qual.</translation>
    </message>
    <message>
        <source>F7-Pe&amp;so</source>
        <translation>F7-&amp;Weight</translation>
    </message>
    <message>
        <source>F8-&amp;Gancheira</source>
        <translation>F8-&amp;Hook Rack</translation>
    </message>
    <message>
        <source>F9-&amp;Tara</source>
        <translation>F9-&amp;Tare</translation>
    </message>
    <message>
        <source>F10-&amp;Ultima</source>
        <translation>F10-&amp;Last</translation>
    </message>
    <message>
        <source>Alt+F10-Et&amp;iq.</source>
        <translation>Alt+F10-La&amp;bels</translation>
    </message>
    <message>
        <source>F11-&amp;Lote</source>
        <translation>F11-&amp;Lot</translation>
    </message>
    <message>
        <source>Alt+F12-Parar</source>
        <translation>Alt+F12-Stop</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Reader</translation>
    </message>
    <message>
        <source>Leitor e Balança</source>
        <translation>Reader and Scale</translation>
    </message>
    <message>
        <source>pç</source>
        <translation>pcs</translation>
    </message>
    <message>
        <source>Tara Recipiente</source>
        <translation>Container Tare</translation>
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
        <translation>Printer</translation>
    </message>
    <message>
        <source>Porta:</source>
        <translation>Port:</translation>
    </message>
</context>
<context>
    <name>zeran::TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation>Print Port</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirms the Print Port</translation>
    </message>
    <message>
        <source>Porta:</source>
        <translation>Port:</translation>
    </message>
</context>
<context>
    <name>zeran::TF_QuarteioImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Printer Port</translation>
    </message>
</context>
<context>
    <name>zeran::Tela</name>
    <message>
        <source>Etiqueta Reprocesso</source>
        <translation>Reprocessing Label</translation>
    </message>
    <message>
        <source>Etiqueta Rastreabilidade</source>
        <translation>Traceability Label</translation>
    </message>
    <message>
        <source>Aguardando Pesagem</source>
        <translation>Awaiting Weighing</translation>
    </message>
    <message>
        <source>Sem comunicação com a balança</source>
        <translation>No communication with the scale</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir</source>
        <translation>F1-&amp;Open</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar</source>
        <translation>F1-C&amp;lose</translation>
    </message>
</context>
<context>
    <name>zeran::ValidacaoProduto</name>
    <message>
        <source>Produto não permitido!<byte value="xd"/>O lote de matéria prima %1 da Ordem de Produção %2 está relacionado à recepção [%3] e este produto não foi recepcionado!</source>
        <translation>Product not allowed!<byte value="xd"/>Raw material lot %1 of Production Order %2 is tied to reception [%3] and this product was not received!</translation>
    </message>
    <message>
        <source>O Produto %1 não pertence à Família %2</source>
        <translation>Product %1 does not belong to Family %2</translation>
    </message>
    <message>
        <source>Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!</source>
        <translation>Slaughter Date read(%1) differs from the Raw Material entered on the PO!</translation>
    </message>
</context>
<context>
    <name>zeran::etiquetaproducao</name>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>Check that the Layout entered(%1) exists!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>The Layout entered(%1) is inactive! Please check!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: </source>
        <translation>Label not printed, weigh again.Layout (%1) ! Parameters: </translation>
    </message>
    <message>
        <source>Total parametros: </source>
        <translation>Total parameters: </translation>
    </message>
    <message>
        <source>04-Falha na impressão</source>
        <translation>04-Printing failure</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error Printing Label. Check the Print Lay-Out !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta %1: %2</source>
        <translation>Could not create the folder %1: %2</translation>
    </message>
    <message>
        <source>A pasta %1 não é uma pasta própria do usuário.</source>
        <translation>The folder %1 is not the user&apos;s own folder.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1: %2</source>
        <translation>Could not create the print file %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão %1: nomes esgotados.</source>
        <translation>Could not create the print file %1: no names left.</translation>
    </message>
</context>
<context>
    <name>zeran::etiquetazpl</name>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Label Layout (%1) not found. Please check.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The SQL Command field of Label Layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL 203 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The ZPL Code 203 dpi field of Label Layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL 300 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The ZPL Code 300 dpi field of Label Layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL 600 dpi do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The ZPL Code 600 dpi field of Label Layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parameter (%1) given in the SQL of Label Layout (%2) not provided for by the Printing Routine</translation>
    </message>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Attention Problems in parameter %1 with value %2 and data type %3</translation>
    </message>
</context>
<context>
    <name>zeran::layoutantigo</name>
    <message>
        <source>Campo &apos;%1&apos; não encontrado</source>
        <translation>Field &apos;%1&apos; not found</translation>
    </message>
</context>
<context>
    <name>zeran::zpl</name>
    <message>
        <source>Não há indicador livre para o ^FH de um campo da etiqueta.</source>
        <translation>There is no free indicator for the ^FH of a label field.</translation>
    </message>
</context>
</TS>
