// Stands in for the interface in the host's tests until the interface is built.
const titulo = document.createElement('h1');
titulo.textContent = 'Quimbo · muestra';
document.getElementById('caja').append(titulo);
